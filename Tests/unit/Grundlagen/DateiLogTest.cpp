#include "VokamiCore/Grundlagen/DateiLog.h"

#include "Hilfen/TestUmgebung.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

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
    EXPECT_TRUE(inhalt(pfad).startsWith("alt\n"));
}

TEST(DateiLog, OrdnerStattDateiIstKeinFehler) {
    const QString pfad = neuerPfad();
    QDir().mkpath(pfad);
    DateiLog log(pfad);
    log.schreibe("geht verloren");
    EXPECT_TRUE(QFileInfo(pfad).isDir());
}

TEST(DateiLog, AchtSchreiberOhneZerrisseneOderVerloreneZeilen) {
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
    const QStringList zeilen = QString::fromUtf8(inhalt(pfad)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), faeden * proFaden);
    QSet<QString> gesehen;
    for (const auto& z : zeilen) {
        ASSERT_TRUE(z.endsWith(fuell + "|")) << z.left(60).toStdString();
        gesehen.insert(z.mid(26).section(' ', 0, 1));
    }
    EXPECT_EQ(gesehen.size(), faeden * proFaden);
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
    const QStringList zeilen = QString::fromUtf8(inhalt(pfad)).split('\n');
    ASSERT_EQ(zeilen.size(), static_cast<qsizetype>(std::size(faelle)) + 1);
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        SCOPED_TRACE(faelle[i].erwartet.toStdString());
        EXPECT_EQ(zeilen[static_cast<qsizetype>(i)].mid(26), faelle[i].erwartet);
    }
}
