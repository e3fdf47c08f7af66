#include "Vokami/Programm.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Plattform/AudioRecorder.h"
#include "Plattform/Barrierefreiheit.h"
#include "Plattform/Bildschirmfoto.h"
#include "Plattform/Bildschirmsperre.h"
#include "Plattform/Fensterlage.h"
#include "Plattform/Frontanwendung.h"
#include "Plattform/Injektor.h"
#include "Plattform/Tastenlauscher.h"
#include "Plattform/Unix/Beendigungssignale.h"
#include "Plattform/X11/EigeneEingabe.h"
#include "Plattform/Zwischenablage.h"
#include "Vokami/Fremdzugriff/AXKontext.h"
#include "Vokami/Fremdzugriff/AblageLeihe.h"
#include "Vokami/Fremdzugriff/Fremdzugriff.h"
#include "Vokami/Hotkeys/GameModeMonitor.h"
#include "Vokami/Hotkeys/HotkeyManager.h"
#include "Vokami/Hotkeys/HotkeyTap.h"
#include "Vokami/Koordinator/AufnahmeCoordinator.h"
#include "Vokami/Koordinator/EUStreamDienst.h"
#include "Vokami/Koordinator/GroqChatDienst.h"
#include "Vokami/Koordinator/QtAnzeigen.h"
#include "Vokami/Koordinator/TextEinfueger.h"
#include "Vokami/Koordinator/Trayicon.h"
#include "VokamiCore/Aktualisierung/Installation.h"
#include "VokamiCore/Aktualisierung/Updater.h"
#include "VokamiCore/Audio/Lautstaerke.h"
#include "VokamiCore/Audio/Stummschalter.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Groq/EUStreamClient.h"
#include "VokamiCore/Groq/GroqKonfiguration.h"
#include "VokamiCore/Groq/GroqTranskription.h"
#include "VokamiCore/Groq/VerbindungsWaermer.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/EinzelInstanz.h"
#include "VokamiCore/Grundlagen/Geraet.h"
#include "VokamiCore/Grundlagen/Netzwerk.h"
#include "VokamiCore/Grundlagen/Pfade.h"
#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verarbeitung/LatenzDatei.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTextStream>

#include <csignal>

// Xlib last: its macros clash with Qt's headers.
#include <X11/Xlib.h>

namespace {

// The render environment variables, in the order they are examined.
constexpr const char* renderVariablen[] = {
    "VOKAMI_RENDER",         "VOKAMI_RENDER_FRAME",       "VOKAMI_RENDER_DEMO",
    "VOKAMI_RENDER_DIFF",    "VOKAMI_RENDER_ICONS",       "VOKAMI_RENDER_ERFOLGICONS",
    "VOKAMI_RENDER_PANEL",   "VOKAMI_RENDER_LOGIN",       "VOKAMI_RENDER_SETUP",
    "VOKAMI_RENDER_ICON",    "VOKAMI_RENDER_HUDSTIL",     "VOKAMI_RENDER_ANIM",
    "VOKAMI_RENDER_LIVEBOX", "VOKAMI_RENDER_GLASVERLAUF", "VOKAMI_RENDER_ERFOLGEFENSTER",
    "VOKAMI_RENDER_CHEAT",
};

// Seam for the render harness: the first render variable present decides the mode, and
// a render run never starts the normal program. Until the harness exists it only says so.
std::optional<int> renderWeiche() {
    for (const char* name : renderVariablen) {
        if (!qEnvironmentVariableIsSet(name)) continue;
        QTextStream(stderr) << "Render-Modus " << name << " ist in diesem Build nicht verfügbar.\n";
        return 2;
    }
    return std::nullopt;
}

QCoro::Task<QString> transkribiere(std::shared_ptr<Speicher> speicher, QByteArray wav,
                                   QString sprache, QString vokabular, std::stop_token stop) {
    GroqTranskription t{
        GroqVerbindung(GroqKonfiguration::ausEinstellungen(Einstellungen(speicher)))};
    co_return co_await t.transkribiere(std::move(wav), std::move(sprache), std::move(vokabular),
                                       stop);
}

// Relaunch after an update until the shared relaunch lands: a shell that waits for this
// process to end, so the single-instance lock is free, then starts the program. The path and
// the process id travel as arguments, never inside the script text.
void starteNeuNachUpdate(const QString& programm) {
    const bool gestartet = QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.1; done; exec \"$0\""),
         programm, QString::number(QCoreApplication::applicationPid())});
    if (!gestartet) log().schreibe(QStringLiteral("FEHLER: Neustart nach Update nicht gestartet"));
    QCoreApplication::quit();
}

std::unique_ptr<HotkeyManager> baueManager(std::function<Hotkey(const Einstellungen&)> lies,
                                           std::shared_ptr<Speicher> speicher, Planer& planer) {
    auto konfig = [lies = std::move(lies), speicher] { return lies(Einstellungen(speicher)); };
    return std::make_unique<HotkeyManager>(konfig, speicher, planer);
}

} // namespace

int Programm::laufe(int argc, char** argv, const Bauwerte& bau) {
    // Before any Xlib call: the key listener and the injector use Xlib on threads of their
    // own.
    XInitThreads();
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vokami"));
    QApplication::setOrganizationDomain(QStringLiteral("orvane.com"));
    if (!bau.version.isEmpty()) QApplication::setApplicationVersion(bau.version);
    QApplication::setQuitOnLastWindowClosed(false);

    EinzelInstanz instanz;
    if (!instanz.versuche()) {
        QTextStream(stderr) << "Vokami läuft bereits.\n";
        return 1;
    }
    auto speicher = Speicher::standard();
    Einstellungen einst(speicher);
    Texte::setzeSprache(einst.uiSprache());
    if (qEnvironmentVariableIsSet("VOKAMI_RENDER_UILANG"))
        Texte::setzeSprache(qEnvironmentVariable("VOKAMI_RENDER_UILANG"));
    if (auto code = renderWeiche()) return *code;

    log().schreibe(QStringLiteral("▶︎ Vokami gestartet"));
    // A logout or Ctrl+C ends the event loop normally, so the destructors below run.
    Beendigungssignale signale;
    SchluesselTresor::installiere(erzeugeGeheimnisSpeicher());
    // Seam for the account: no sign-in exists yet, so requests carry the device id only.
    GroqKonfiguration::tokenQuelle = [] { return std::optional<QString>(); };
    GroqKonfiguration::geraeteIDQuelle = [] { return std::optional<QString>(Geraet::id()); };

    QtPlaner planer;
    // Undoes a lowering a crashed run left behind; restores its own one at the end.
    Stummschalter stummschalter(erzeugeLautstaerke());
    stummschalter.raeumeAuf();

    EigeneEingabe eigeneEingabe;
    auto injektor = erzeugeInjektor(eigeneEingabe);
    auto ablage = erzeugeZwischenablage();
    AblageLeihe leihe(*ablage);
    auto front = erzeugeFrontanwendung();
    auto foto = erzeugeBildschirmfoto();
    auto ax = erzeugeBarrierefreiheit();
    QObject kontext;
    Fremdzugriff zugriff{*injektor, *ablage, leihe, *front, *foto, *ax, planer, &kontext};

    VerlaufStore verlauf(speicher);
    StatistikSpeicher statistik(speicher, StatistikSpeicher::Rolle::erfassend);
    std::shared_ptr<const Kompositor> kompositor(erzeugeKompositor());
    QtAnzeigen anzeigen(speicher, planer, kompositor);
    TextEinfueger einfueger(zugriff, speicher);
    GroqChatDienst chat(speicher);

    Trayicon tray;
    QObject::connect(&tray, &Trayicon::beendenGewaehlt, &app, &QApplication::quit);
    tray.zeige();
    // Seam for the permission prompts: Linux has none; trust is logged below.

    AufnahmeDienste d;
    d.speicher = speicher;
    d.planer = &planer;
    d.verlauf = &verlauf;
    d.statistik = &statistik;
    d.anzeigen = &anzeigen;
    d.einfueger = &einfueger;
    d.chat = &chat;
    d.recorder = [] { return erzeugeAudioRecorder(); };
    d.stream = []() -> std::unique_ptr<StreamDienst> {
        return std::make_unique<EUStreamDienst>(
            std::make_unique<EUStreamClient>(EUStreamClient::Quellen::standard()));
    };
    d.transkribiere = [speicher](QByteArray wav, QString sprache, QString vokabular,
                                 std::stop_token stop) {
        return transkribiere(speicher, std::move(wav), std::move(sprache), std::move(vokabular),
                             stop);
    };
    d.auswahl = [&zugriff] { return AXKontext::auswahl(zugriff); };
    d.frontAnwendung = [&front]() -> std::optional<QString> {
        const auto f = front->aktiv();
        if (!f || f->klasse.isEmpty()) return std::nullopt;
        return f->klasse;
    };
    d.online = [] { return Netzwerk::geteilt().istOnline(); };
    d.absenken = [&stummschalter](int prozent) { stummschalter.absenken(prozent); };
    d.wiederherstellen = [&stummschalter] { stummschalter.wiederherstellen(); };
    // Seam for the assistant: d.aktion stays empty until the agent lands.
    d.debugOrdner = Pfade::laufzeit();
    d.latenzPfad = LatenzDatei::standardPfad();
    AufnahmeCoordinator coordinator(std::move(d));
    // Seams for the history window and the achievements window: the coordinator finishes
    // results without them until they land.

    planer.plane(1000, &coordinator, [&coordinator] { coordinator.waermeStreamVor(); });
    VerbindungsWaermer waermer(
        [speicher] { return GroqKonfiguration::ausEinstellungen(Einstellungen(speicher)); });
    waermer.starte();

    auto hotkeys =
        baueManager([](const Einstellungen& e) { return e.diktatHotkey(); }, speicher, planer);
    auto aktionHotkeys =
        baueManager([](const Einstellungen& e) { return e.aktionHotkey(); }, speicher, planer);
    auto lockHotkeys =
        baueManager([](const Einstellungen& e) { return e.lockHotkey(); }, speicher, planer);
    auto rohtextHotkeys = baueManager(
        [](const Einstellungen& e) {
            if (auto h = e.rohtextHotkey()) return *h;
            Hotkey keiner;
            keiner.keyCode = -1; // matches no key
            return keiner;
        },
        speicher, planer);
    const auto verdrahte = [&coordinator](HotkeyManager* m, Aufnahmemodus modus) {
        QPointer<AufnahmeCoordinator> c(&coordinator);
        m->beiStart = [c, m, modus] {
            if (c) c->starteAufnahme(modus, m);
        };
        m->beiStop = [c, m] {
            if (c) c->stoppeAufnahme(m);
        };
        m->beiLock = [c, m] {
            if (c) c->setzeGesperrt(m);
        };
    };
    verdrahte(hotkeys.get(), Aufnahmemodus::diktat);
    verdrahte(aktionHotkeys.get(), Aufnahmemodus::aktion);
    lockHotkeys->nurToggle = true;
    verdrahte(lockHotkeys.get(), Aufnahmemodus::diktat);
    rohtextHotkeys->nurAusloesen = true;
    rohtextHotkeys->beiAusloesen = [c = QPointer<AufnahmeCoordinator>(&coordinator)] {
        if (c) c->revertZuRohtext();
    };
    HotkeyTap tap({hotkeys.get(), aktionHotkeys.get(), lockHotkeys.get(), rohtextHotkeys.get()},
                  erzeugeTastenlauscher(eigeneEingabe), speicher, erzeugeBildschirmsperre());
    QObject::connect(&tap, &HotkeyTap::escapeGedrueckt, &coordinator,
                     &AufnahmeCoordinator::escapeGedrueckt);
    tap.starte();
    GameModeMonitor gameMode(erzeugeFensterlage());
    gameMode.onChange = [&tap](bool an) { tap.setzeGameMode(an); };
    gameMode.starte();

    log().schreibe(QStringLiteral("App gestartet. Bedienungshilfen vertraut: ") +
                   (injektor->bereit() ? QStringLiteral("true") : QStringLiteral("false")));
    Netzwerk::geteilt().starte();
    UpdaterDienste updateDienste;
    updateDienste.vertrauen =
        UpdateVertrauen::ausBase64(bau.archivSchluessel, bau.releaseSchluessel);
    updateDienste.installation = erzeugeInstallation(bau.updateAlsRoot);
    updateDienste.basis = [speicher] {
        return GroqKonfiguration::backendBasis(Einstellungen(speicher).proxyURL());
    };
    updateDienste.beschaeftigt = [&coordinator] { return coordinator.laeuft(); };
    updateDienste.neustart = starteNeuNachUpdate;
    updateDienste.planer = &planer;
    updateDienste.version = QCoreApplication::applicationVersion();
    Updater updater(std::move(updateDienste));
    updater.starteAutomatik();
    // Seam for the prompt sync.
    einst.migriereCleanupPrompt();
    // Seam for the account restore and the first-run wizard ("setupErledigt",
    // "onboardingErledigt").

    const int code = app.exec();
    // A dictation in flight ends here, not halfway through the destructors below: its
    // coroutines still use the coordinator, the clients and the insertion.
    coordinator.brichAllesAb();
    QDeadlineTimer frist(2000);
    while (coordinator.laeuft() && !frist.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    waermer.stoppe();
    SchluesselTresor::installiere(nullptr);
    return code;
}
