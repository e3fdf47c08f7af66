#include "VokamiCore/Grundlagen/DateiLog.h"

#include "Hilfen/TestUmgebung.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
QString neuerPfad() {
    return TestUmgebung::wurzel() + "/log-" + QUuid::createUuid().toString(QUuid::Id128) +
           "/vokami.log";
}
QByteArray inhalt(const QString& pfad) {
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
int modus(const QString& pfad) {
    struct stat st {};
    ::stat(QFile::encodeName(pfad).constData(), &st);
    return st.st_mode & 0777;
}
} // namespace

TEST(DateiLog, ErsteZeileLegtDatei0600An) {
    const QString pfad = neuerPfad();
    DateiLog log(pfad);
    log.schreibe("▶︎ Start");
    log.schreibe("");
    ASSERT_TRUE(log.warte(30000));
    EXPECT_EQ(modus(pfad), 0600);
    const QStringList zeilen = QString::fromUtf8(inhalt(pfad)).split('\n');
    ASSERT_EQ(zeilen.size(), 3);
    const QRegularExpression form(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} \+0000 )");
    EXPECT_TRUE(form.match(zeilen[0]).hasMatch()) << zeilen[0].toStdString();
    EXPECT_TRUE(zeilen[0].endsWith(" ▶︎ Start"));
    EXPECT_TRUE(form.match(zeilen[1]).hasMatch());
    EXPECT_EQ(zeilen[1].size(), 26); // date, one blank, nothing else
    EXPECT_EQ(zeilen[2], "");
}

TEST(DateiLog, DatumImUtcFormat) {
    const QDateTime t(QDate(2026, 3, 5), QTime(7, 8, 9), QTimeZone(3600));
    EXPECT_EQ(DateiLog::datumText(t), "2026-03-05 06:08:09 +0000");
}

TEST(DateiLog, VorhandeneDateiWirdAuf0600Eingeschraenkt) {
    const QString pfad = neuerPfad();
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt\n");
    }
    ::chmod(QFile::encodeName(pfad).constData(), 0644);
    DateiLog log(pfad);
    EXPECT_EQ(modus(pfad), 0600);
    log.schreibe("neu");
    ASSERT_TRUE(log.warte(30000));
    EXPECT_TRUE(inhalt(pfad).startsWith("alt\n"));
}

TEST(DateiLog, OrdnerStattDateiIstKeinFehler) {
    const QString pfad = neuerPfad();
    QDir().mkpath(pfad);
    DateiLog log(pfad);
    log.schreibe("geht verloren");
    ASSERT_TRUE(log.warte(30000));
    EXPECT_TRUE(QFileInfo(pfad).isDir());
    EXPECT_EQ(log.verloreneZeilen(), 1);
}

// Each thread's lines stay in the order it wrote them.
TEST(DateiLog, AchtSchreiberOhneZerrisseneVerloreneOderVertauschteZeilen) {
    const QString pfad = neuerPfad();
    // Two logs on one file, as two handles in one process or two processes would be.
    DateiLog a(pfad), b(pfad);
    constexpr int faeden = 8, proFaden = 400;
    const QString fuell(300, QChar(u'ä'));
    std::vector<std::thread> t;
    for (int f = 0; f < faeden; ++f)
        t.emplace_back([&, f] {
            DateiLog& log = f % 2 ? a : b;
            for (int i = 0; i < proFaden; ++i)
                log.schreibe(QStringLiteral("F%1 Z%2 ").arg(f).arg(i) + fuell + "|");
        });
    for (auto& x : t)
        x.join();
    ASSERT_TRUE(a.warte(30000));
    ASSERT_TRUE(b.warte(30000));
    const QStringList zeilen = QString::fromUtf8(inhalt(pfad)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), faeden * proFaden);
    std::vector<int> naechste(faeden, 0);
    for (const auto& z : zeilen) {
        ASSERT_TRUE(z.endsWith(fuell + "|")) << z.left(60).toStdString();
        const int f = z.mid(26).section(' ', 0, 0).mid(1).toInt();
        const int i = z.mid(26).section(' ', 1, 1).mid(1).toInt();
        ASSERT_EQ(i, naechste[f]) << z.left(60).toStdString();
        ++naechste[f];
    }
}

// Text from outside never splits an entry or smuggles terminal controls into the file.
TEST(DateiLog, EinEintragIstEineZeile) {
    struct Fall {
        QString eingabe;
        QString erwartet;
    };
    const Fall faelle[] = {
        {QStringLiteral("Server: a\nFEHLER: b"), QStringLiteral("Server: a\\nFEHLER: b")},
        {QStringLiteral("a\r\nb\tc"), QStringLiteral("a\\r\\nb\\tc")},
        {QStringLiteral("farbig \x1b[31mrot"), QStringLiteral("farbig \\x1b[31mrot")},
        {QString::fromUtf16(u"Absatz\u2028Zeile\u0085"), QStringLiteral("Absatz\\u2028Zeile\\x85")},
        {QStringLiteral("nul ") + QChar(0) + QStringLiteral("!"), QStringLiteral("nul \\x00!")},
        {QStringLiteral("äöü ⏱ \\n bleibt"), QStringLiteral("äöü ⏱ \\n bleibt")},
    };
    const QString pfad = neuerPfad();
    DateiLog log(pfad);
    for (const Fall& f : faelle)
        log.schreibe(f.eingabe);
    ASSERT_TRUE(log.warte(30000));
    const QStringList zeilen = QString::fromUtf8(inhalt(pfad)).split('\n');
    ASSERT_EQ(zeilen.size(), static_cast<qsizetype>(std::size(faelle)) + 1);
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        SCOPED_TRACE(faelle[i].erwartet.toStdString());
        EXPECT_EQ(zeilen[static_cast<qsizetype>(i)].mid(26), faelle[i].erwartet);
    }
}

namespace {
// A FIFO as the log file: the writer's open blocks until someone reads, as on a disk that
// stalls. The reader is opened later and drains what arrives.
struct StockendeDatei {
    QString pfad = neuerPfad();
    int leser = -1;
    StockendeDatei() {
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        ::mkfifo(QFile::encodeName(pfad).constData(), 0600);
    }
    ~StockendeDatei() {
        if (leser >= 0) ::close(leser);
    }
    // Reads until `log` has everything on disk, then what is still in the pipe.
    QByteArray leseAus(DateiLog& log) {
        if (leser < 0)
            leser = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QByteArray gelesen;
        const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (bool fertig = false;;) {
            char puffer[4096];
            const ssize_t n = ::read(leser, puffer, sizeof puffer);
            if (n > 0) {
                gelesen.append(puffer, n);
                continue;
            }
            if (fertig || std::chrono::steady_clock::now() > ende) return gelesen;
            fertig = log.warte(5); // once it is done, one more pass takes the rest
        }
    }
};
} // namespace

// A stalled disk never holds up the caller: lines queue up to the cap, those past it are
// dropped and counted, and once the disk moves again the queued lines come in order,
// followed by how many were lost and why.
TEST(DateiLog, StockendePlatteHaeltNiemandenAufUndDieGrenzeZaehltVerluste) {
    StockendeDatei datei;
    DateiLog log(datei.pfad, 2000);
    // Also when an assertion ends the test early: the writer must get out of open().
    const auto freigabe = qScopeGuard([&] { datei.leseAus(log); });
    ASSERT_TRUE(log.schreibe("erste")); // the writer blocks in open() with the first lines
    int angenommen = 0, verworfen = 0;
    for (int i = 0; i < 100; ++i)
        (log.schreibe(QStringLiteral("Z%1 ").arg(i) + QString(40, QChar(u'x'))) ? angenommen
                                                                                : verworfen)++;
    EXPECT_GT(angenommen, 0);
    EXPECT_GT(verworfen, 0);
    EXPECT_FALSE(log.warte(50)) << "nothing can be on disk while nobody reads";

    // The writer may take the queue before or after the first drops: the lines come in
    // order either way, and the reports add up to the lines dropped.
    const QRegularExpression bericht(QStringLiteral(
        "^FEHLER: (\\d+) Logzeile\\(n\\) nicht geschrieben \\(Warteschlange voll\\)$"));
    int gemeldet = 0, naechste = 0, letzte = -1;
    const auto pruefe = [&](const QStringList& zeilen) {
        for (const QString& z : zeilen) {
            const QString nachricht = z.mid(26);
            if (const auto m = bericht.match(nachricht); m.hasMatch())
                gemeldet += m.captured(1).toInt();
            else if (nachricht.startsWith(u'Z')) {
                const int nummer = nachricht.section(u' ', 0, 0).mid(1).toInt();
                EXPECT_GT(nummer, letzte) << nachricht.toStdString();
                letzte = nummer;
                ++naechste;
            } else
                EXPECT_TRUE(nachricht == "erste" || nachricht == "danach")
                    << nachricht.toStdString();
        }
    };
    const auto zeilenAus = [&] {
        return QString::fromUtf8(datei.leseAus(log)).split('\n', Qt::SkipEmptyParts);
    };
    const QStringList zeilen = zeilenAus();
    ASSERT_FALSE(zeilen.isEmpty());
    EXPECT_EQ(zeilen[0].mid(26), "erste");
    pruefe(zeilen);
    EXPECT_EQ(naechste, angenommen);
    EXPECT_EQ(gemeldet + log.verloreneZeilen(), verworfen);

    ASSERT_TRUE(log.schreibe("danach"));
    const QStringList danach = zeilenAus();
    pruefe(danach);
    ASSERT_FALSE(danach.isEmpty());
    EXPECT_EQ(danach.last().mid(26), "danach");
    EXPECT_EQ(gemeldet, verworfen);
    EXPECT_EQ(log.verloreneZeilen(), 0);
}
