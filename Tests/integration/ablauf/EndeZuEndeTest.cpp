#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/Diktieren.h"
#include "Hilfen/KleinesDateisystem.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/VokamiProzess.h"
#include "Hilfen/Warnfarbe.h"
#include "Hilfen/Warten.h"
#include "Hilfen/X11Test.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/Xdotool.h"
#include "Hilfen/XvfbSitzung.h"
#include "Vokami/Panels/StatusPanelMaler.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Einstellungen/Sprache.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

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
    std::map<WsVerbindung*, Gehoert> gehoert;
    VokamiProzess vokami{xdg.path()};
    std::unique_ptr<QtSenkeProzess> senke; // the window that receives the text
    bool klaenge = false;                  // the setting "soundAktiv"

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

    QString pfad(const QString& rest) const { return vokami.pfad(rest); }

    // Ends the program as a logout does. It must quit through its event loop and return
    // 0: a crash in a destructor, a sanitizer report or a hang all show here. The
    // session bus wrapper exits with its child's status.
    void beendeSauber() {
        ASSERT_NE(vokami.pid(), 0) << "Programm läuft nicht mehr\n" << logText().toStdString();
        EXPECT_EQ(vokami.befund().toStdString(), "");
        const std::optional<int> status = vokami.stoppe();
        ASSERT_TRUE(status.has_value()) << logText().toStdString();
        EXPECT_EQ(*status, 0) << logText().toStdString();
        EXPECT_EQ(vokami.befund().toStdString(), "");
    }

    void schreibeEinstellungen(bool zwischenablage) {
        const QJsonObject o{
            {"proxyURL", QJsonObject{{"s", backend.proxyURL()}}},
            {"sprache", QJsonObject{{"s", "de"}}},
            {"soundAktiv", QJsonObject{{"b", klaenge}}},
            {"startVerzoegerungAktiv", QJsonObject{{"b", false}}},
            {"zwischenablageModus", QJsonObject{{"b", zwischenablage}}},
            {"audioDebugSpeichern", QJsonObject{{"b", true}}},
        };
        ASSERT_TRUE(vokami.schreibeEinstellungen(o));
    }

    QString logText() const { return vokami.logText(); }

    void starteVokami() {
        ASSERT_TRUE(vokami.starte(pulse.umgebung(), x.display())) << logText().toStdString();
    }

    // Holds left Control while the microphone hears the speech, then lets go.
    void diktiere(XTastatur& tastatur) {
        ::diktiere(tastatur, pulse, vokami, QString::fromLatin1(gesprochen), xdg.path(),
                   {.startMs = 5000, .wiedergabeMs = 20000, .nachlaufMs = 300});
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
    // The program with these settings and the focused window that will receive the text.
    void starteMitSenke(bool zwischenablage) {
        schreibeEinstellungen(zwischenablage);
        senke = std::make_unique<QtSenkeProzess>(QtSenkeProzess::Art::zeile);
        ASSERT_TRUE(senke->laeuft());
        starteVokami();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(senke->aktiviere());
    }
    // One dictation from start-up to the cleaned text in a Qt line edit; the backend must
    // have heard the speech.
    void diktiereInDieSenke(bool zwischenablage) {
        starteMitSenke(zwischenablage);
        if (HasFatalFailure()) return;
        diktiereBisZumText();
        if (HasFatalFailure()) return;
        pruefeGehoertes();
    }
    // One dictation into the running program until the sink shows the cleaned text.
    void diktiereBisZumText() {
        XTastatur tastatur;
        diktiere(tastatur);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(senke->warteAufText(backend.chatAntwort, 30000))
            << senke->text().toStdString() << "\n"
            << logText().toStdString();
    }
};

TEST_F(Ablauf, GetipptWaehrendDerBereinigungGestreamtWird) {
    diktiereInDieSenke(false);
    if (HasFatalFailure()) return;
    const auto anfragen = backend.chatAnfragen();
    ASSERT_FALSE(anfragen.isEmpty());
    EXPECT_EQ(anfragen.last().header("X-Zweck"), QByteArray("cleanup"));
    // Typed while the clean-up streams in, not pasted afterwards. The line is written when
    // the insertion has finished, which can be after the sink saw the last character.
    EXPECT_TRUE(warteBis(
        [&] { return logText().contains(QStringLiteral("⚡︎ Streaming-Einfügung")); }, 10000))
        << logText().toStdString();
    EXPECT_FALSE(logText().contains(QStringLiteral("⌘V Auto-Einfügen")));
    EXPECT_FALSE(logText().contains(QStringLiteral("Streaming-Tippen unvollständig")));
    // The debug copy lands in the private runtime folder.
    EXPECT_FALSE(QDir(pfad(QStringLiteral("runtime/vokami")))
                     .entryList({QStringLiteral("vokami_test_*.wav")})
                     .isEmpty());
    beendeSauber();
}

// The backend closes a connection it kept open once it has been idle for a second, and the
// next dictation comes two seconds later: its clean-up request crosses that close (the first
// one may too, on a busy machine, on a connection the start left open). The request had gone
// out whole, so the door does not send it again (the backend may have had it, and a partial
// answer would have told nobody); its log line says so, and the dictation's text still
// arrives by the program's own plain clean-up call.
TEST_F(Ablauf, NaechstesDiktatNachLeerlaufKommtAn) {
    backend.http().leerlaufMs = 1000;
    diktiereInDieSenke(false);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(senke->setze(QString()));
    // Longer than the backend keeps an idle connection.
    warteBis([] { return false; }, 2000);
    diktiereBisZumText();
    if (HasFatalFailure()) return;
    const auto pfad = backend.pfad(QStringLiteral("chat/completions"));
    int abgelaufen = 0;
    for (const Anfrage& a : backend.http().abgelaufen())
        abgelaufen += a.pfad == pfad;
    EXPECT_GE(abgelaufen, 1) << "no clean-up crossed the idle close";
    int nichtErneut = 0;
    for (const QString& zeile : logText().split(QLatin1Char('\n'))) {
        if (!zeile.contains(QStringLiteral("chat/completions"))) continue;
        nichtErneut += zeile.contains(QStringLiteral("nicht erneut gesendet"));
        EXPECT_FALSE(zeile.contains(QStringLiteral("einmal erneut gesendet")))
            << zeile.toStdString();
    }
    EXPECT_EQ(nichtErneut, abgelaufen) << logText().toStdString();
    beendeSauber();
}

TEST_F(Ablauf, ImZwischenablageModusEingefuegt) {
    diktiereInDieSenke(true);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(logText().contains(QStringLiteral("⌘V Auto-Einfügen")));

    // Figures for the notes, not a check: CPU and memory of the idle program.
    warteBis([] { return false; }, 3000);
    const double cpuProzent = vokami.cpuProzent(3000);
    const qint64 rssNachher = vokami.verbrauch().rssKB;
    RecordProperty("leerlaufCPUProzent", QString::number(cpuProzent, 'f', 1).toStdString());
    RecordProperty("rssKB", QString::number(rssNachher).toStdString());
    std::printf("Leerlauf: CPU %.1f %%, RSS %lld kB\n", cpuProzent,
                static_cast<long long>(rssNachher));
    beendeSauber();
}

// The action key with a selection: the agent's "ersetze_auswahl" text replaces it.
TEST_F(Ablauf, AktionErsetztDieAuswahl) {
    starteMitSenke(false);
    if (HasFatalFailure()) return;
    const QString alt = QStringLiteral("hallo welt wie gehts");
    ASSERT_TRUE(senke->setze(alt));
    ASSERT_TRUE(senke->warteAufText(alt));
    ASSERT_TRUE(senke->waehle(0, static_cast<int>(alt.size())));
    const QString neu = QStringLiteral("Hallo Welt, wie geht's?");
    const QJsonObject aufruf{
        {"id", "call_1"},
        {"type", "function"},
        {"function",
         QJsonObject{{"name", "ersetze_auswahl"},
                     {"arguments", QString::fromUtf8(QJsonDocument(QJsonObject{{"text", neu}})
                                                         .toJson(QJsonDocument::Compact))}}}};
    backend.http().skripte(
        "POST", backend.pfad("chat/completions"),
        Antwort::json(
            200,
            QJsonDocument(QJsonObject{
                {"choices", QJsonArray{QJsonObject{
                                {"index", 0},
                                {"message", QJsonObject{{"role", "assistant"},
                                                        {"content", QJsonValue::Null},
                                                        {"tool_calls", QJsonArray{aufruf}}}}}}}})));
    XTastatur tastatur;
    const QString wav = PulseSitzung::sprachWAV(QString::fromLatin1(gesprochen), xdg.path());
    ASSERT_FALSE(wav.isEmpty());
    const int strg = tastatur.keycode("Control_R");
    tastatur.druecke(strg);
    ASSERT_TRUE(
        warteBis([&] { return logText().contains(QStringLiteral("Aufnahme gestartet")); }, 5000))
        << logText().toStdString();
    pulse.spieleAb(wav);
    ASSERT_TRUE(pulse.warteAufWiedergabe(20000));
    warteBis([] { return false; }, 300);
    tastatur.lasse(strg);
    EXPECT_TRUE(senke->warteAufText(neu, 30000)) << senke->text().toStdString() << "\n"
                                                 << logText().toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("🤖 Agent fertig: ersetzen (23 Z.)")))
        << logText().toStdString();
    const auto anfragen = backend.chatAnfragen();
    ASSERT_FALSE(anfragen.isEmpty());
    const QString nutzer = BackendGegenstelle::letzteNachricht(anfragen.last());
    EXPECT_TRUE(nutzer.endsWith(QStringLiteral("\n\nTEXT:\n") + alt)) << nutzer.toStdString();
    beendeSauber();
}

// The status panel of the running program on screen (it is 300 points wide); empty
// while none is shown.
QRect panelAufDemSchirm() {
    for (const QRect& r : X11Test::sichtbareFenster("vokami"))
        if (r.width() == int(StatusPanelMaler::breite)) return r;
    return {};
}

QByteArray dateiInhalt(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file once the writes of the start are done: when it stays as it is.
QByteArray stillerInhalt(const QString& datei) {
    QByteArray vorher = dateiInhalt(datei);
    for (int i = 0; i < 20; ++i) {
        warteBis([] { return false; }, 500);
        const QByteArray jetzt = dateiInhalt(datei);
        if (jetzt == vorher) break;
        vorher = jetzt;
    }
    return vorher;
}

// Whether the program's history (its settings below `konfiguration`) holds the text.
bool verlaufEnthaelt(const QString& konfiguration, const QString& text) {
    const QByteArray eigenes = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(konfiguration));
    bool gefunden = false;
    {
        VerlaufStore verlauf(Speicher::standard());
        for (const auto& e : verlauf.eintraege())
            gefunden = gefunden || e.text == text;
    }
    qputenv("XDG_CONFIG_HOME", eigenes);
    return gefunden;
}

// Started once without XDG_RUNTIME_DIR and once with it, as from a shell and from the
// desktop: the second start does not run beside the first but opens its status panel.
TEST_F(Ablauf, ZweiterStartOhneLaufzeitordnerOeffnetDasPanel) {
    vokami.ohneLaufzeitordner();
    starteMitSenke(false);
    if (HasFatalFailure()) return;
    const auto zweiter = vokami.starteNochmal(
        {{QStringLiteral("XDG_RUNTIME_DIR"), pfad(QStringLiteral("runtime"))}});
    EXPECT_EQ(zweiter.code, 1) << zweiter.fehlerausgabe.toStdString();
    // In the interface language: none is stored, so the system's.
    const QString vorher = Texte::sprache();
    Texte::setzeSprache(Sprache::system().code());
    const QString antwort = Texte::text(QStringLiteral("start.laeuftPanel"));
    Texte::setzeSprache(vorher);
    EXPECT_TRUE(zweiter.fehlerausgabe.contains(antwort)) << zweiter.fehlerausgabe.toStdString();
    EXPECT_TRUE(warteBis([] { return !panelAufDemSchirm().isEmpty(); }, 30000));
    EXPECT_EQ(logText().count(QStringLiteral("▶︎ Vokami gestartet")), 1) << "one instance";
    beendeSauber();
}

// A full disk under the settings: a dictation and a settings change keep the old file
// whole and say so (the log, a line in the status panel); once there is space again the
// next change writes everything, the changes made while the disk was full included.
TEST_F(Ablauf, VollePlatteBehaeltDieEinstellungenUndSagtEs) {
    KleinesDateisystem platte(pfad(QStringLiteral("config")), 256);
    if (!platte.laeuft()) GTEST_SKIP() << platte.fehler().toStdString();
    starteMitSenke(true);
    if (HasFatalFailure()) return;
    const QString datei = pfad(QStringLiteral("config/vokami/vokami.json"));
    QByteArray vorher = stillerInhalt(datei);
    ASSERT_TRUE(platte.fuelle());
    // What is on disk once nothing fits any more; a write that was under way as the disk
    // filled has landed or failed by now.
    warteBis([] { return false; }, 500);
    vorher = dateiInhalt(datei);
    ASSERT_FALSE(vorher.isEmpty());

    XTastatur tastatur;
    diktiere(tastatur);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(senke->warteAufText(backend.chatAntwort, 30000)) << "the dictation itself works";
    const QString meldung = QStringLiteral("FEHLER: Einstellungen nicht gespeichert (schreiben: ") +
                            QString::fromLocal8Bit(std::strerror(ENOSPC));
    EXPECT_TRUE(warteBis([&] { return logText().contains(meldung); }, 30000))
        << logText().toStdString();
    EXPECT_EQ(dateiInhalt(datei), vorher);

    // Where a user looks: the status panel, opened by starting Vokami again.
    const auto zweiter = vokami.starteNochmal();
    EXPECT_EQ(zweiter.code, 1) << zweiter.fehlerausgabe.toStdString();
    QRect panel;
    ASSERT_TRUE(warteBis([&] { return !(panel = panelAufDemSchirm()).isEmpty(); }, 30000));
    // Laid out with the same reason the program shows: a long one wraps and moves the rest.
    StatusPanelBild bild;
    bild.schreibfehler =
        QStringLiteral("schreiben: ") + QString::fromLocal8Bit(std::strerror(ENOSPC));
    const StatusPanelLayout l = StatusPanelMaler::layout(bild);
    ASSERT_FALSE(l.hinweise.isEmpty());
    const QRect hinweis = l.hinweise.front().toAlignedRect().translated(panel.topLeft());
    EXPECT_TRUE(warteBis([&] { return amberPunkte(hinweis) > 20; }, 30000));

    // A settings change while the disk is full: kept in memory, the file as it was.
    warteBis([] { return false; }, 300);
    ASSERT_TRUE(
        Xdotool::klicke(panel.topLeft() + l.ziel(StatusPanelZiel::fast).center().toPoint()));
    warteBis([] { return false; }, 1000);
    EXPECT_EQ(dateiInhalt(datei), vorher);
    EXPECT_EQ(logText().count(meldung), 1) << "one line for one reason";

    // Space again: the writer's own next try or the next change writes everything.
    platte.leere();
    ASSERT_TRUE(
        Xdotool::klicke(panel.topLeft() + l.ziel(StatusPanelZiel::solide).center().toPoint()));
    ASSERT_TRUE(warteBis(
        [&] { return logText().contains(QStringLiteral("Einstellungen wieder gespeichert")); },
        30000))
        << logText().toStdString();
    const auto glas = [&] {
        return QJsonDocument::fromJson(dateiInhalt(datei))
            .object()
            .value(QStringLiteral("glasEffektAktiv"))
            .toObject()
            .value(QStringLiteral("b"));
    };
    EXPECT_TRUE(warteBis([&] { return glas() == QJsonValue(false); }, 30000));
    const QJsonObject o = QJsonDocument::fromJson(dateiInhalt(datei)).object();
    EXPECT_EQ(o.value(QStringLiteral("dsgvoModus")).toObject().value(QStringLiteral("b")),
              QJsonValue(false));
    EXPECT_TRUE(verlaufEnthaelt(pfad(QStringLiteral("config")), backend.chatAntwort))
        << "the dictation made while the disk was full is in the history";
    // The line goes once the settings are saved.
    EXPECT_TRUE(warteBis([&] { return amberPunkte(hinweis) == 0; }, 30000));
    beendeSauber();
}

// A dictation on a full settings disk, space back, and the user logs out at once: the
// quit writes what is still unsaved, so the dictation is in the history file after a
// clean end, and nothing is reported lost.
TEST_F(Ablauf, VollePlatteDannPlatzUndBeendenSichertDasDiktat) {
    KleinesDateisystem platte(pfad(QStringLiteral("config")), 256);
    if (!platte.laeuft()) GTEST_SKIP() << platte.fehler().toStdString();
    starteMitSenke(true);
    if (HasFatalFailure()) return;
    stillerInhalt(pfad(QStringLiteral("config/vokami/vokami.json")));
    ASSERT_TRUE(platte.fuelle());

    XTastatur tastatur;
    diktiere(tastatur);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(senke->warteAufText(backend.chatAntwort, 30000)) << "the dictation itself works";
    EXPECT_TRUE(warteBis(
        [&] {
            return logText().contains(QStringLiteral("FEHLER: Einstellungen nicht gespeichert"));
        },
        30000))
        << logText().toStdString();
    EXPECT_FALSE(verlaufEnthaelt(pfad(QStringLiteral("config")), backend.chatAntwort))
        << "not on disk while it is full";

    platte.leere();
    beendeSauber();
    EXPECT_TRUE(verlaufEnthaelt(pfad(QStringLiteral("config")), backend.chatAntwort))
        << logText().toStdString();
    EXPECT_FALSE(logText().contains(QStringLiteral("Beim Beenden nicht gespeichert")))
        << logText().toStdString();
}

} // namespace

namespace {
// With sounds on, every sound's playback ends with the sound: after dictations nothing
// of ours is left playing on the sound server, so its output and our main thread rest.
TEST_F(Ablauf, KlaengeLassenNachDemDiktatNichtsOffen) {
    klaenge = true;
    diktiereInDieSenke(true);
    if (HasFatalFailure()) return;
    XTastatur tastatur;
    ASSERT_TRUE(senke->setze(QString()));
    // Right after its own paste the program ignores synthetic keys for a moment (they could
    // be its own); a person's next press comes later than that.
    warteBis([] { return false; }, 500);
    diktiere(tastatur);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(senke->warteAufText(backend.chatAntwort, 30000)) << logText().toStdString();
    const auto zeilen = [&](const char* was) {
        return pulse.pactl({"list", "short", QString::fromLatin1(was)})
            .split('\n', Qt::SkipEmptyParts);
    };
    // The sounds did play: they are cached on the server.
    EXPECT_FALSE(zeilen("samples").isEmpty());
    EXPECT_TRUE(warteBis([&] { return zeilen("sink-inputs").isEmpty(); }, 5000))
        << zeilen("sink-inputs").join('\n').toStdString();
    // A figure for the notes, not a check: how often the idle main thread wakes up.
    const auto wecker = [&] {
        QFile f(QStringLiteral("/proc/%1/task/%1/status").arg(vokami.pid()));
        if (!f.open(QIODevice::ReadOnly)) return -1LL;
        for (const QByteArray& z : f.readAll().split('\n'))
            if (z.startsWith("voluntary_ctxt_switches:")) return z.mid(24).trimmed().toLongLong();
        return -1LL;
    };
    warteBis([] { return false; }, 6000); // the word diff shows for 5 s
    const long long vorher = wecker();
    warteBis([] { return false; }, 5000);
    const double proSekunde = (wecker() - vorher) / 5.0;
    RecordProperty("leerlaufWeckrufeProSekunde", QString::number(proSekunde, 'f', 1).toStdString());
    std::printf("Leerlauf mit Klängen: %.1f Weckrufe/s des Hauptfadens\n", proSekunde);
    EXPECT_TRUE(zeilen("sink-inputs").isEmpty());
    beendeSauber();
}

// A stand-in for a local Ollama on its fixed port: records the request lines it gets. The
// test program has a network of its own (VOKAMI_TEST_EIGENES_NETZ), so the port is free
// whatever runs on the machine.
class LokalerProvider {
public:
    LokalerProvider() {
        server_.listen(QHostAddress::LocalHost, 11434);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->canReadLine()) return;
                    zeilen << QString::fromLatin1(s->readLine()).trimmed();
                    s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    bool horcht() const { return server_.isListening(); }
    QStringList zeilen;

private:
    QTcpServer server_;
};

// The warm-up goes where the clean-up will go: to the backend, or to the user's own
// provider when one is chosen for dictation, as the running program has it wired.
TEST_F(Ablauf, WaermtWasDieBereinigungNutzt) {
    LokalerProvider ollama;
    ASSERT_TRUE(ollama.horcht()) << "Port 11434 im eigenen Netz des Tests ist belegt";
    for (const bool eigener : {false, true}) {
        SCOPED_TRACE(eigener ? "eigener Provider" : "Backend");
        backend.http().vergiss();
        ollama.zeilen.clear();
        QJsonObject o{
            {"proxyURL", QJsonObject{{"s", backend.proxyURL()}}},
            {"soundAktiv", QJsonObject{{"b", false}}},
        };
        if (eigener) {
            o.insert("byokDiktatProvider", QJsonObject{{"s", "ollama"}});
            o.insert("byokDiktatModell", QJsonObject{{"s", "llama3"}});
        }
        ASSERT_TRUE(vokami.schreibeEinstellungen(o));
        starteVokami();
        if (HasFatalFailure()) return;
        const auto modelle = [&] { return backend.http().anfragen(backend.pfad("models")).size(); };
        // The first warm-up goes out 2 s after the start.
        EXPECT_TRUE(
            warteBis([&] { return eigener ? !ollama.zeilen.isEmpty() : modelle() > 0; }, 10000));
        if (eigener) {
            EXPECT_EQ(ollama.zeilen.value(0), QStringLiteral("GET /v1/models HTTP/1.1"));
            EXPECT_EQ(modelle(), 0);
        } else {
            EXPECT_TRUE(ollama.zeilen.isEmpty());
        }
        beendeSauber();
    }
}

// Quitting never waits for a dictation and never crashes on one: during the recording,
// right after the key is released (finalisation), and while the clean-up streams.
enum class Phase { aufnahme, finalisierung, bereinigung };
class AblaufBeenden : public Ablauf, public ::testing::WithParamInterface<Phase> {};

TEST_P(AblaufBeenden, WaehrendEinesDiktats) {
    backend.teilAbstandMs = 1500;
    starteMitSenke(false);
    if (HasFatalFailure()) return;
    XTastatur tastatur;
    const QString wav = PulseSitzung::sprachWAV(QString::fromLatin1(gesprochen), xdg.path());
    const int strg = tastatur.keycode("Control_L");
    tastatur.druecke(strg);
    ASSERT_TRUE(
        warteBis([&] { return logText().contains(QStringLiteral("Aufnahme gestartet")); }, 60000));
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
