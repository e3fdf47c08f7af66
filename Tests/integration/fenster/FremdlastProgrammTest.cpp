// What another local user or an oversized file can do to the real program: another user's
// connections never reach the instance socket, which keeps answering our own second start;
// a history far too large to load is set aside at the start, said in the log and the status
// panel, and the next dictation is typed as usual. The start is in the log before a huge
// settings file is read, and a quit soon after the start does not wait long for the rewrite
// of a huge one.
#include "EchtesProgramm.h"
#include "Hilfen/Diktieren.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/Warnfarbe.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XTastatur.h"
#include "Vokami/Koordinator/InstanzRuf.h"
#include "Vokami/Panels/StatusPanelMaler.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"
#include "VokamiCore/Grundlagen/EinzelInstanz.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class Fremdlast : public EchtesProgramm {
protected:
    static constexpr const char* gesprochen = "Das ist ein kleiner Test der Diktierfunktion";

    void SetUp() override {
        EchtesProgramm::SetUp();
        if (HasFatalFailure()) return;
        vorlage->setzeText(QStringLiteral("sprache"), QStringLiteral("de"));
        vorlage->setzeBool(QStringLiteral("startVerzoegerungAktiv"), false);
        backend.chatTeile = {QStringLiteral("Das ist ein kleiner Test"),
                             QStringLiteral(" der Diktierfunktion.")};
        backend.chatAntwort = QStringLiteral("Das ist ein kleiner Test der Diktierfunktion.");
        backend.beiRahmen = [](WsVerbindung* ws, const WsRahmen& r) {
            if (r.art == WsRahmen::Art::text && r.text() == QStringLiteral("END"))
                BackendGegenstelle::sendeJson(
                    ws, QJsonObject{{"final", "das ist ein kleiner test der diktierfunktion"}});
        };
    }

    QString logPfad() const { return vokami.pfad(QStringLiteral("state/vokami/vokami.log")); }
    QString einstellungsPfad() const {
        return vokami.pfad(QStringLiteral("config/vokami/vokami.json"));
    }

    // The settings of vorlage, first run done, with `rest` (members of the top-level
    // object, from the comma on) written by `schreibeRest` after them, into `datei`.
    bool schreibeEinstellungen(QFile& datei, const QByteArray& rest,
                               const std::function<bool(QFile&)>& schreibeRest) {
        if (!SpeicherSchreiber::instanz().warteAuf(vorlage->dateipfad(), 30000)) return false;
        QJsonObject werte;
        {
            QFile vorlageDatei(vorlage->dateipfad());
            if (!vorlageDatei.open(QIODevice::ReadOnly)) return false;
            werte = QJsonDocument::fromJson(vorlageDatei.readAll()).object();
        }
        werte.insert(QStringLiteral("setupErledigt"), QJsonObject{{QStringLiteral("b"), true}});
        QByteArray kopf = QJsonDocument(werte).toJson(QJsonDocument::Compact);
        kopf.chop(1); // the closing brace: the large value follows
        kopf += rest;
        return datei.write(kopf) == kopf.size() && schreibeRest(datei) &&
               datei.write("\"}}") == 3 && datei.flush();
    }

    // The history was set aside whole (`roh` bytes), beside the settings, and is gone from
    // them; where it went.
    QString pruefeBeiseitegelegt(qint64 roh) {
        const QRegularExpression zeile(QStringLiteral(
            R"(FEHLER: Verlauf zu groß zum Laden \([^\n]*\), beiseitegelegt als ([^\n]+))"));
        QRegularExpressionMatch treffer;
        [&] {
            ASSERT_TRUE(
                warteBis([&] { return (treffer = zeile.match(logText())).hasMatch(); }, frist))
                << logText().toStdString();
        }();
        if (HasFatalFailure()) return {};
        const QString ziel = treffer.captured(1).trimmed();
        EXPECT_EQ(QFileInfo(ziel).absolutePath(), QFileInfo(einstellungsPfad()).absolutePath());
        EXPECT_EQ(QFileInfo(ziel).size(), roh);
        EXPECT_TRUE(
            warteBis([&] { return QFileInfo(einstellungsPfad()).size() < 1'000'000; }, frist))
            << QFileInfo(einstellungsPfad()).size();
        return ziel;
    }

    // Holds left Control while the microphone hears the speech, then lets go.
    void diktiere(XTastatur& tastatur) {
        ::diktiere(tastatur, pulse, vokami, QString::fromLatin1(gesprochen), xdg.path(),
                   {.startMs = frist, .wiedergabeMs = frist});
    }
};

// Tries to connect to the socket file `name` and hangs up again, as user nobody, for
// `sekunden`; the number of connections made, or -1 (also when a try failed other than by
// a refused right).
struct Flut {
    pid_t pid = -1;
    int rohr = -1;
};

Flut starteFlut(const QByteArray& name, int sekunden) {
    int rohr[2];
    if (::pipe(rohr) != 0) return {};
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(rohr[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof a.sun_path) ::_exit(5);
        std::memcpy(a.sun_path, name.constData(), size_t(name.size()));
        long anzahl = 0;
        const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(sekunden);
        while (std::chrono::steady_clock::now() < ende) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) ::_exit(4);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
                ++anzahl;
            else if (errno != EACCES)
                ::_exit(6);
            ::close(fd);
        }
        [[maybe_unused]] const auto w = ::write(rohr[1], &anzahl, sizeof anzahl);
        ::_exit(0);
    }
    ::close(rohr[1]);
    if (kind < 0) {
        ::close(rohr[0]);
        return {};
    }
    return {kind, rohr[0]};
}

long warteAufFlut(const Flut& f, int maxMs) {
    int status = -1;
    if (!warteBis([&] { return ::waitpid(f.pid, &status, WNOHANG) == f.pid; }, maxMs)) {
        ::kill(f.pid, SIGKILL);
        ::waitpid(f.pid, &status, 0);
        ::close(f.rohr);
        return -1;
    }
    long anzahl = -1;
    if (::read(f.rohr, &anzahl, sizeof anzahl) != sizeof anzahl) anzahl = -1;
    ::close(f.rohr);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? anzahl : -1;
}

// The stored history as the settings file keeps it (base64 of a JSON array), written piece
// by piece: `anzahl` entries whose texts have `zeichen` characters. Returns the size of the
// JSON array, or -1.
qint64 schreibeVerlauf(QFile& datei, int anzahl, qint64 zeichen) {
    QByteArray rest;
    qint64 roh = 0;
    const auto schreibe = [&](const QByteArray& stueck, bool zuletzt) {
        rest += stueck;
        roh += stueck.size();
        const qsizetype ganz = zuletzt ? rest.size() : rest.size() / 3 * 3;
        const QByteArray b64 = rest.left(ganz).toBase64();
        rest.remove(0, ganz);
        return datei.write(b64) == b64.size();
    };
    const QByteArray satz("Das ist ein Satz aus einem sehr langen Diktat. ");
    QByteArray text;
    while (text.size() < zeichen)
        text += satz;
    text.truncate(zeichen);
    bool ok = schreibe("[", false);
    for (int i = 0; i < anzahl && ok; ++i) {
        const QByteArray kopf =
            QByteArray(i ? "," : "") + R"({"art":"Diktat","datum":700000000.5,"id":")" +
            QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1() +
            R"(","text":")";
        ok = schreibe(kopf, false) && schreibe(text, false) && schreibe("\"}", false);
    }
    ok = ok && schreibe("]", true);
    return ok ? roh : -1;
}

} // namespace

// Five seconds of another user's tries, with every folder above the settings folder open to
// passers-by: not one reaches the program, which logs nothing of them, and the socket still
// answers our own second start, which opens the status panel.
TEST_F(Fremdlast, FremdeRufeErreichenDasProgrammNicht) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
    starte();
    if (HasFatalFailure()) return;
    const QString einstellungen = vokami.pfad(QStringLiteral("config/vokami"));
    const QString name = EinzelInstanz::name(einstellungen);
    // The test's own folders above it (below the temporary folder) let passers-by through.
    const QString temp = QDir::tempPath() + QLatin1Char('/');
    for (QString d = QFileInfo(einstellungen).path(); d.startsWith(temp); d = QFileInfo(d).path())
        ::chmod(QFile::encodeName(d).constData(), 0711);
    // The start's own lines are written by now: it has shown its icon.
    const qint64 ab = QFileInfo(logPfad()).size();

    const Flut flut = starteFlut(QFile::encodeName(name), 5);
    ASSERT_GT(flut.pid, 0);
    EXPECT_EQ(warteAufFlut(flut, frist), 0) << "another user reached the instance socket";

    EXPECT_TRUE(InstanzRuf::rufe(name));
    EXPECT_NE(warteAufFenster(&istStatusPanel).id, 0u) << logText().toStdString();
    QFile log(logPfad());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(ab);
    EXPECT_FALSE(QString::fromUtf8(log.readAll()).contains(u"anderen Benutzers"))
        << logText().toStdString();
    beendeSauber();
}

// A 210 MB history (40 entries of 3.75 MB) in the settings: the program starts, sets it
// aside whole into a file of its own, says so in the log and the status panel, and types
// the next dictation as usual; the new history holds that dictation.
TEST_F(Fremdlast, RiesigerVerlaufWirdBeiseitegelegt) {
    ASSERT_TRUE(QDir().mkpath(vokami.pfad(QStringLiteral("config/vokami"))));
    const QString einstellungen = einstellungsPfad();
    qint64 roh = -1;
    {
        QFile datei(einstellungen);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(schreibeEinstellungen(datei, R"(,"verlauf":{"y":")", [&](QFile& d) {
            roh = schreibeVerlauf(d, 40, 3750000);
            return roh > 40 * 3750000;
        }));
    }
    ASSERT_GT(QFileInfo(einstellungen).size(), 200'000'000);

    auto senke = std::make_unique<QtSenkeProzess>(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(senke->laeuft());
    // The settings file is read whole before the program is up: 200 MB take a while on a
    // loaded machine. What counts here is the dictation after the start.
    vokami.startFristMs = frist;
    ASSERT_TRUE(vokami.starte(pulse.umgebung(), x.display())) << logText().toStdString();
    ASSERT_NE(trayIcon().id, 0u) << logText().toStdString();

    const QString ziel = pruefeBeiseitegelegt(roh);
    if (HasFatalFailure()) return;

    // The status panel says where it went, in the warning colour.
    const Fenster panel = oeffneStatusPanel();
    ASSERT_NE(panel.id, 0u);
    StatusPanelBild b;
    b.hinweise = {Texte::text(QStringLiteral("panel.hinweis.verlaufBeiseite")).arg(ziel)};
    const StatusPanelLayout l = StatusPanelMaler::layout(b);
    ASSERT_FALSE(l.hinweise.isEmpty());
    const QRect hinweis = l.hinweise.front().toAlignedRect().translated(panel.geometrie.topLeft());
    EXPECT_TRUE(warteBis([&] { return amberPunkte(hinweis) > 20; }, frist));
    // A second click on the icon closes it: the panel holds the keyboard while open.
    const Fenster icon = trayIcon();
    ASSERT_NO_FATAL_FAILURE(
        klicke(icon, QRectF(QPointF(), QSizeF(icon.geometrie.size())).center()));
    ASSERT_TRUE(warteBisWeg(&istStatusPanel)) << logText().toStdString();

    // A dictation in its usual flow: typed into the focused window.
    ASSERT_TRUE(senke->aktiviere());
    XTastatur tastatur;
    diktiere(tastatur);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(senke->warteAufText(backend.chatAntwort, frist))
        << senke->text().toStdString() << "\n"
        << logText().toStdString();
    beendeSauber();

    // The new history holds that dictation alone.
    const QByteArray gespeichert =
        QByteArray::fromBase64(einstellung(QStringLiteral("verlauf")).toString().toLatin1());
    const QJsonArray verlauf = QJsonDocument::fromJson(gespeichert).array();
    ASSERT_EQ(verlauf.size(), 1) << gespeichert.left(400).toStdString();
    EXPECT_EQ(verlauf[0].toObject()[QStringLiteral("text")].toString(), backend.chatAntwort);
    QFile::remove(ziel);
}

namespace {

// Opens the pipe for writing once its reader has opened it; -1 when none did within maxMs.
int oeffneRohrZumSchreiben(const QString& pfad, int maxMs) {
    const QByteArray name = QFile::encodeName(pfad);
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    for (;;) {
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno != ENXIO || std::chrono::steady_clock::now() > ende) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a poll, not the wait
    }
}

// Whether `text` appears in the file within maxMs; read off the main thread.
bool stehtImLogBis(const QString& pfad, const QString& text, int maxMs) {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    for (;;) {
        QFile datei(pfad);
        if (datei.open(QIODevice::ReadOnly) && QString::fromUtf8(datei.readAll()).contains(text))
            return true;
        if (std::chrono::steady_clock::now() > ende) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a poll, not the wait
    }
}

} // namespace

// The program says it started before it has read its settings: here a 210 MB file comes
// through a pipe, whose first byte is written only once the start line is in the log (or,
// when it never comes, after the wait). The history in it is set aside as from a file.
TEST_F(Fremdlast, StartzeileVorDemLesenDerEinstellungen) {
    ASSERT_TRUE(QDir().mkpath(vokami.pfad(QStringLiteral("config/vokami"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(einstellungsPfad()).constData(), 0600), 0);
    // The start line alone: the helper leaves the pipe to the program.
    vokami.mitErstlauf();
    std::atomic<bool> zeileVorher{false};
    std::atomic<qint64> roh{-1};
    std::thread schreiber([&, log = logPfad(), pfad = einstellungsPfad()] {
        zeileVorher = stehtImLogBis(log, QStringLiteral("▶︎ Vokami gestartet"), frist);
        const int fd = oeffneRohrZumSchreiben(pfad, frist);
        if (fd < 0) return;
        QFile rohr;
        if (rohr.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
            schreibeEinstellungen(rohr, R"(,"verlauf":{"y":")", [&](QFile& d) {
                roh = schreibeVerlauf(d, 40, 3750000);
                return roh > 40 * 3750000;
            });
    });
    vokami.startFristMs = frist;
    const bool gestartet = vokami.starte(pulse.umgebung(), x.display());
    schreiber.join();
    EXPECT_TRUE(zeileVorher) << logText().toStdString();
    ASSERT_TRUE(gestartet) << logText().toStdString();
    ASSERT_GT(roh, 200'000'000 * 3 / 4);
    const QString ziel = pruefeBeiseitegelegt(roh);
    if (HasFatalFailure()) return;
    beendeSauber();
    QFile::remove(ziel);
}

// A quit right after the start, with a 50 MB value the program keeps: the start rewrites
// the settings, and the quit does not wait long for that. The file is whole afterwards
// (the old one or the new one, both with the value) and no copy is left beside it.
TEST_F(Fremdlast, BeendenKurzNachDemStartMitRiesigemWert) {
    ASSERT_TRUE(QDir().mkpath(vokami.pfad(QStringLiteral("config/vokami"))));
    const QByteArray wert = QByteArray(50'000'000, 'w').toBase64();
    {
        QFile datei(einstellungsPfad());
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A prompt of an older version, which the start removes: a rewrite of the file.
        ASSERT_TRUE(schreibeEinstellungen(datei, R"(,"cleanupPrompt":{"s":"alt"},"anhang":{"y":")",
                                          [&](QFile& d) { return d.write(wert) == wert.size(); }));
    }
    vokami.startFristMs = frist;
    vokami.warteAufStream = false; // quits as soon as the start is through
    ASSERT_TRUE(vokami.starte(pulse.umgebung(), x.display())) << logText().toStdString();
    beendeSauber();
    if (HasFatalFailure()) return;

    QFile datei(einstellungsPfad());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    QJsonParseError fehler{};
    const QJsonObject werte = QJsonDocument::fromJson(datei.readAll(), &fehler).object();
    ASSERT_EQ(fehler.error, QJsonParseError::NoError) << fehler.errorString().toStdString();
    EXPECT_TRUE(werte.value(QStringLiteral("anhang")).toObject().value(QStringLiteral("y")) ==
                QString::fromLatin1(wert));
    EXPECT_TRUE(werte.contains(QStringLiteral("setupErledigt")));
    QStringList kopien;
    for (const QString& name : QDir(QFileInfo(einstellungsPfad()).absolutePath()).entryList())
        if (SichereDatei::istKopieVon(name, QFileInfo(einstellungsPfad()).fileName()))
            kopien << name;
    EXPECT_EQ(kopien, QStringList()) << logText().toStdString();
}
