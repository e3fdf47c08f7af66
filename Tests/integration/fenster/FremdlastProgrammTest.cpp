// What another local user or an oversized file can do to the real program: another user's
// connections never reach the instance socket, which keeps answering our own second start;
// a history far too large to load is set aside at the start, said
// in the log and the status panel, and the next dictation is typed as usual.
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

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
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
    ASSERT_TRUE(SpeicherSchreiber::instanz().warteAuf(vorlage->dateipfad(), 30000));
    QJsonObject werte;
    {
        QFile vorlageDatei(vorlage->dateipfad());
        ASSERT_TRUE(vorlageDatei.open(QIODevice::ReadOnly));
        werte = QJsonDocument::fromJson(vorlageDatei.readAll()).object();
    }
    werte.insert(QStringLiteral("setupErledigt"), QJsonObject{{QStringLiteral("b"), true}});
    ASSERT_TRUE(QDir().mkpath(vokami.pfad(QStringLiteral("config/vokami"))));
    const QString einstellungen = vokami.pfad(QStringLiteral("config/vokami/vokami.json"));
    qint64 roh = -1;
    {
        QFile datei(einstellungen);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray kopf = QJsonDocument(werte).toJson(QJsonDocument::Compact);
        kopf.chop(1); // the closing brace: the history follows
        kopf += R"(,"verlauf":{"y":")";
        ASSERT_EQ(datei.write(kopf), kopf.size());
        roh = schreibeVerlauf(datei, 40, 3750000);
        ASSERT_GT(roh, 40 * 3750000);
        ASSERT_EQ(datei.write("\"}}"), 3);
        ASSERT_TRUE(datei.flush());
    }
    ASSERT_GT(QFileInfo(einstellungen).size(), 200'000'000);

    auto senke = std::make_unique<QtSenkeProzess>(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(senke->laeuft());
    // The settings file is read whole before the program is up: 200 MB take a while on a
    // loaded machine. What counts here is the dictation after the start.
    vokami.startFristMs = frist;
    ASSERT_TRUE(vokami.starte(pulse.umgebung(), x.display())) << logText().toStdString();
    ASSERT_NE(trayIcon().id, 0u) << logText().toStdString();

    // Set aside whole, beside the settings, and gone from them.
    const QRegularExpression zeile(QStringLiteral(
        R"(FEHLER: Verlauf zu groß zum Laden \([^\n]*\), beiseitegelegt als ([^\n]+))"));
    QRegularExpressionMatch treffer;
    ASSERT_TRUE(warteBis([&] { return (treffer = zeile.match(logText())).hasMatch(); }, frist))
        << logText().toStdString();
    const QString ziel = treffer.captured(1).trimmed();
    EXPECT_EQ(QFileInfo(ziel).absolutePath(), QFileInfo(einstellungen).absolutePath());
    EXPECT_EQ(QFileInfo(ziel).size(), roh);
    EXPECT_TRUE(warteBis([&] { return QFileInfo(einstellungen).size() < 1'000'000; }, frist))
        << QFileInfo(einstellungen).size();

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
