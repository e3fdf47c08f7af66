#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/XvfbSitzung.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include <csignal>
#include <unistd.h>

namespace {

// What the backend's recogniser heard on one stream: the audio between the start frame
// and "END".
struct Gehoert {
    QByteArray pcm;
    double sekunden() const { return pcm.size() / 32000.0; }
    double rms() const {
        const auto* s = reinterpret_cast<const qint16*>(pcm.constData());
        const qsizetype n = pcm.size() / 2;
        double summe = 0;
        for (qsizetype i = 0; i < n; ++i)
            summe += (s[i] / 32768.0) * (s[i] / 32768.0);
        return n ? std::sqrt(summe / n) : 0.0;
    }
};

class Ablauf : public ::testing::Test {
protected:
    static constexpr const char* gesprochen = "Das ist ein kleiner Test der Diktierfunktion";
    static constexpr const char* transkript = "das ist ein kleiner test der diktierfunktion";

    XvfbSitzung x{{.fensterManager = true}};
    PulseSitzung pulse;
    BackendGegenstelle backend;
    QTemporaryDir xdg;
    QProcess vokami;
    std::map<WsVerbindung*, Gehoert> gehoert;

    void SetUp() override {
        ASSERT_TRUE(x.laeuft());
        ASSERT_TRUE(pulse.laeuft());
        ASSERT_TRUE(xdg.isValid());
        backend.chatTeile = {QStringLiteral("Das ist ein kleiner Test"),
                             QStringLiteral(" der Diktierfunktion.")};
        backend.chatAntwort = QStringLiteral("Das ist ein kleiner Test der Diktierfunktion.");
        backend.beiRahmen = [this](WsVerbindung* ws, const WsRahmen& r) {
            if (r.art == WsRahmen::Art::binaer) gehoert[ws].pcm += r.daten;
            if (r.art == WsRahmen::Art::text && r.text() == QStringLiteral("END"))
                BackendGegenstelle::sendeJson(
                    ws, QJsonObject{{"final", QString::fromLatin1(transkript)}});
        };
    }

    // The program itself, a child of dbus-run-session.
    qint64 programmPid() const {
        const qint64 huelle = vokami.processId();
        QFile kinder(QStringLiteral("/proc/%1/task/%1/children").arg(huelle));
        if (!kinder.open(QIODevice::ReadOnly)) return 0;
        for (const QByteArray& pid : kinder.readAll().trimmed().split(' ')) {
            QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
            if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "vokami")
                return pid.toLongLong();
        }
        return 0;
    }

    void TearDown() override {
        if (vokami.state() != QProcess::NotRunning) {
            if (const qint64 pid = programmPid()) ::kill(static_cast<pid_t>(pid), SIGTERM);
            vokami.waitForFinished(5000);
            vokami.terminate();
            if (!vokami.waitForFinished(5000)) vokami.kill();
            vokami.waitForFinished(2000);
        }
    }

    // Ends the program as a logout does. It must quit through its event loop and return
    // 0: a crash in a destructor, a sanitizer report or a hang all show here. The
    // session bus wrapper exits with its child's status.
    void beendeSauber() {
        const qint64 pid = programmPid();
        ASSERT_NE(pid, 0) << "Programm läuft nicht mehr";
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
        // The loopback backend lives in this process: keep its event loop running.
        ASSERT_TRUE(warteBis([&] { return vokami.state() == QProcess::NotRunning; }, 20000))
            << logText().toStdString();
        EXPECT_EQ(vokami.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vokami.exitCode(), 0) << logText().toStdString();
    }

    QString pfad(const QString& rest) const { return xdg.path() + QLatin1Char('/') + rest; }

    void schreibeEinstellungen(bool zwischenablage) {
        QDir().mkpath(pfad(QStringLiteral("config/vokami")));
        const QJsonObject o{
            {"proxyURL", QJsonObject{{"s", backend.proxyURL()}}},
            {"sprache", QJsonObject{{"s", "de"}}},
            {"soundAktiv", QJsonObject{{"b", false}}},
            {"startVerzoegerungAktiv", QJsonObject{{"b", false}}},
            {"zwischenablageModus", QJsonObject{{"b", zwischenablage}}},
            {"audioDebugSpeichern", QJsonObject{{"b", true}}},
        };
        QFile datei(pfad(QStringLiteral("config/vokami/vokami.json")));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(QJsonDocument(o).toJson());
    }

    QString logText() const {
        QFile datei(pfad(QStringLiteral("state/vokami/vokami.log")));
        if (!datei.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(datei.readAll());
    }

    void starteVokami() {
        QDir().mkpath(pfad(QStringLiteral("runtime")));
        QFile::setPermissions(pfad(QStringLiteral("runtime")), QFileDevice::ReadOwner |
                                                                   QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner);
        auto umgebung = pulse.umgebung();
        umgebung.insert(QStringLiteral("DISPLAY"), x.display());
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), pfad(QStringLiteral("config")));
        umgebung.insert(QStringLiteral("XDG_STATE_HOME"), pfad(QStringLiteral("state")));
        umgebung.insert(QStringLiteral("XDG_DATA_HOME"), pfad(QStringLiteral("data")));
        umgebung.insert(QStringLiteral("XDG_CACHE_HOME"), pfad(QStringLiteral("cache")));
        umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), pfad(QStringLiteral("runtime")));
        // A private session bus: the key store and the screen-lock watch talk to one.
        umgebung.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        vokami.setProcessEnvironment(umgebung);
        vokami.setProcessChannelMode(QProcess::ForwardedChannels);
        vokami.start(QStringLiteral("dbus-run-session"),
                     {QStringLiteral("--"), QStringLiteral(VOKAMI_PROGRAMM)});
        ASSERT_TRUE(vokami.waitForStarted(5000));
        ASSERT_TRUE(
            warteBis([&] { return logText().contains(QStringLiteral("App gestartet")); }, 15000))
            << logText().toStdString();
        // The warm-up opens the stream one second after the start.
        ASSERT_TRUE(warteBis(
            [&] { return logText().contains(QStringLiteral("Stream vorverbunden")); }, 10000))
            << logText().toStdString();
    }

    // Holds left Control while the microphone hears the speech, then lets go.
    void diktiere(XTastatur& tastatur) {
        const QString wav = PulseSitzung::sprachWAV(QString::fromLatin1(gesprochen), xdg.path());
        ASSERT_FALSE(wav.isEmpty());
        const int strg = tastatur.keycode("Control_L");
        tastatur.druecke(strg);
        ASSERT_TRUE(warteBis(
            [&] { return logText().contains(QStringLiteral("Aufnahme gestartet")); }, 5000))
            << logText().toStdString();
        pulse.spieleAb(wav);
        ASSERT_TRUE(pulse.warteAufWiedergabe(20000));
        warteBis([] { return false; }, 300);
        tastatur.lasse(strg);
    }

    // CPU ticks (user + system) and resident size of the running program.
    std::pair<qint64, qint64> verbrauch() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(programmPid()));
        if (!stat.open(QIODevice::ReadOnly)) return {0, 0};
        const QString zeile = QString::fromLatin1(stat.readAll());
        const QStringList felder = zeile.mid(zeile.lastIndexOf(QLatin1Char(')')) + 2).split(' ');
        const qint64 ticks = felder.value(11).toLongLong() + felder.value(12).toLongLong();
        QFile status(QStringLiteral("/proc/%1/status").arg(programmPid()));
        qint64 rssKB = 0;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& z : status.readAll().split('\n'))
                if (z.startsWith("VmRSS:"))
                    rssKB = z.mid(6).trimmed().split(' ').value(0).toLongLong();
        return {ticks, rssKB};
    }

    void pruefeGehoertes() {
        ASSERT_FALSE(gehoert.empty());
        const Gehoert* laengstes = nullptr;
        for (const auto& [ws, g] : gehoert)
            if (!laengstes || g.pcm.size() > laengstes->pcm.size()) laengstes = &g;
        // The speech lasts about 2.5 s; silence or a broken capture would not reach this.
        EXPECT_GT(laengstes->sekunden(), 1.5);
        EXPECT_GT(laengstes->rms(), 0.01);
    }
};

TEST_F(Ablauf, GetipptWaehrendDerBereinigungGestreamtWird) {
    schreibeEinstellungen(false);
    QtSenkeProzess senke(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(senke.laeuft());
    starteVokami();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(senke.aktiviere());
    XTastatur tastatur;
    diktiere(tastatur);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(senke.warteAufText(backend.chatAntwort, 30000))
        << senke.text().toStdString() << "\n"
        << logText().toStdString();
    pruefeGehoertes();
    const auto anfragen = backend.chatAnfragen();
    ASSERT_FALSE(anfragen.isEmpty());
    EXPECT_EQ(anfragen.last().header("X-Zweck"), QByteArray("cleanup"));
    // Typed while streaming when the injector is ready, else pasted: the text is the same.
    // The line is written when the insertion has finished, which can be after the sink saw
    // the last typed character.
    const auto eingefuegt = [&] {
        const QString t = logText();
        return t.contains(QStringLiteral("⚡︎ Streaming-Einfügung")) ||
               t.contains(QStringLiteral("⌘V Auto-Einfügen"));
    };
    QDeadlineTimer frist(10000);
    while (!eingefuegt() && !frist.hasExpired())
        QThread::msleep(50);
    EXPECT_TRUE(eingefuegt());
    // The debug copy lands in the private runtime folder.
    EXPECT_FALSE(QDir(pfad(QStringLiteral("runtime/vokami")))
                     .entryList({QStringLiteral("vokami_test_*.wav")})
                     .isEmpty());
    beendeSauber();
}

TEST_F(Ablauf, ImZwischenablageModusEingefuegt) {
    schreibeEinstellungen(true);
    QtSenkeProzess senke(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(senke.laeuft());
    starteVokami();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(senke.aktiviere());
    XTastatur tastatur;
    diktiere(tastatur);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(senke.warteAufText(backend.chatAntwort, 30000))
        << senke.text().toStdString() << "\n"
        << logText().toStdString();
    pruefeGehoertes();
    EXPECT_TRUE(logText().contains(QStringLiteral("⌘V Auto-Einfügen")));

    // Figures for the notes, not a check: CPU and memory of the idle program.
    warteBis([] { return false; }, 3000);
    const auto [ticksVorher, rss] = verbrauch();
    warteBis([] { return false; }, 3000);
    const auto [ticksNachher, rssNachher] = verbrauch();
    const double cpuProzent = (ticksNachher - ticksVorher) * 100.0 / sysconf(_SC_CLK_TCK) / 3.0;
    RecordProperty("leerlaufCPUProzent", QString::number(cpuProzent, 'f', 1).toStdString());
    RecordProperty("rssKB", QString::number(rssNachher).toStdString());
    std::printf("Leerlauf: CPU %.1f %%, RSS %lld kB\n", cpuProzent,
                static_cast<long long>(rssNachher));
    beendeSauber();
}

} // namespace

namespace {
// Quitting never waits for a dictation and never crashes on one: during the recording,
// right after the key is released (finalisation), and while the clean-up streams.
enum class Phase { aufnahme, finalisierung, bereinigung };
class AblaufBeenden : public Ablauf, public ::testing::WithParamInterface<Phase> {};

TEST_P(AblaufBeenden, WaehrendEinesDiktats) {
    schreibeEinstellungen(false);
    backend.teilAbstandMs = 1500;
    QtSenkeProzess senke(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(senke.laeuft());
    starteVokami();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(senke.aktiviere());
    XTastatur tastatur;
    const QString wav = PulseSitzung::sprachWAV(QString::fromLatin1(gesprochen), xdg.path());
    const int strg = tastatur.keycode("Control_L");
    tastatur.druecke(strg);
    ASSERT_TRUE(
        warteBis([&] { return logText().contains(QStringLiteral("Aufnahme gestartet")); }, 5000));
    pulse.spieleAb(wav);
    if (GetParam() == Phase::aufnahme) {
        // Quit once the backend hears the recording.
        ASSERT_TRUE(warteBis([&] { return !gehoert.empty(); }, 10000));
        beendeSauber();
        tastatur.lasse(strg);
        return;
    }
    ASSERT_TRUE(pulse.warteAufWiedergabe(20000));
    tastatur.lasse(strg);
    if (GetParam() == Phase::bereinigung) {
        ASSERT_TRUE(warteBis([&] { return !backend.chatAnfragen().isEmpty(); }, 15000));
    }
    beendeSauber();
}
std::string phasenName(Phase phase) {
    switch (phase) {
    case Phase::aufnahme:
        return "Aufnahme";
    case Phase::finalisierung:
        return "Finalisierung";
    case Phase::bereinigung:
        return "Bereinigung";
    }
    return "unbekannt";
}
void PrintTo(Phase phase, std::ostream* os) {
    *os << phasenName(phase);
}
INSTANTIATE_TEST_SUITE_P(Phasen, AblaufBeenden,
                         ::testing::Values(Phase::aufnahme, Phase::finalisierung,
                                           Phase::bereinigung),
                         [](const auto& info) { return phasenName(info.param); });
} // namespace
