#include "Vokami/Programm.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Plattform/AudioRecorder.h"
#include "Plattform/Barrierefreiheit.h"
#include "Plattform/Bildschirmfoto.h"
#include "Plattform/Bildschirmsperre.h"
#include "Plattform/Einrichtung/LinuxRechtepruefung.h"
#include "Plattform/Fensterlage.h"
#include "Plattform/Frontanwendung.h"
#include "Plattform/Injektor.h"
#include "Plattform/Kalender.h"
#include "Plattform/Klickwaechter.h"
#include "Plattform/Mikrofone.h"
#include "Plattform/Tastenlauscher.h"
#include "Plattform/Unix/Beendigungssignale.h"
#include "Plattform/Unix/StandardBrowser.h"
#include "Plattform/X11/EigeneEingabe.h"
#include "Plattform/X11/XVerbindungsverlust.h"
#include "Plattform/Zwischenablage.h"
#include "Vokami/Agent/AktionsPipeline.h"
#include "Vokami/Agent/BestaetigungController.h"
#include "Vokami/Agent/LinuxWerkzeuge.h"
#include "Vokami/Agent/ServerWerkzeuge.h"
#include "Vokami/Einrichtung/Erstlauf.h"
#include "Vokami/Einstellungsfenster/EinstellungsFenster.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Fenster/Autostart.h"
#include "Vokami/Fenster/FensterController.h"
#include "Vokami/Fenster/Neustart.h"
#include "Vokami/Fremdzugriff/AXKontext.h"
#include "Vokami/Fremdzugriff/AblageLeihe.h"
#include "Vokami/Fremdzugriff/Aktionen.h"
#include "Vokami/Fremdzugriff/BrowserText.h"
#include "Vokami/Fremdzugriff/Fremdzugriff.h"
#include "Vokami/Fremdzugriff/Markierung.h"
#include "Vokami/Fremdzugriff/TextEinfueger.h"
#include "Vokami/Hotkeys/GameModeMonitor.h"
#include "Vokami/Hotkeys/HotkeyManager.h"
#include "Vokami/Hotkeys/HotkeyTap.h"
#include "Vokami/Konto/LoginFenster.h"
#include "Vokami/Koordinator/AufnahmeCoordinator.h"
#include "Vokami/Koordinator/EUStreamDienst.h"
#include "Vokami/Koordinator/GroqChatDienst.h"
#include "Vokami/Koordinator/InstanzRuf.h"
#include "Vokami/Koordinator/QtAnzeigen.h"
#include "Vokami/Koordinator/Trayicon.h"
#include "Vokami/Malen/Palette.h"
#include "Vokami/Overlays/HUD/HUDModel.h"
#include "Vokami/Panels/CheatSheetController.h"
#include "Vokami/Panels/ErfolgeController.h"
#include "Vokami/Panels/HandbuchView.h"
#include "Vokami/Panels/SchwebePanels.h"
#include "Vokami/Panels/StatusPanelView.h"
#include "Vokami/Render/RenderHarness.h"
#include "Vokami/Render/RenderUmgebung.h"
#include "Vokami/Render/RenderWahl.h"
#include "VokamiCore/Aktualisierung/Installation.h"
#include "VokamiCore/Aktualisierung/Updater.h"
#include "VokamiCore/Audio/Lautstaerke.h"
#include "VokamiCore/Audio/Stummschalter.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Einstellungen/Sprache.h"
#include "VokamiCore/Groq/EUStreamClient.h"
#include "VokamiCore/Groq/GroqKonfiguration.h"
#include "VokamiCore/Groq/GroqTranskription.h"
#include "VokamiCore/Groq/GroqVerbindung.h"
#include "VokamiCore/Groq/HttpTor.h"
#include "VokamiCore/Groq/VerbindungsWaermer.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/EinzelInstanz.h"
#include "VokamiCore/Grundlagen/Geraet.h"
#include "VokamiCore/Grundlagen/Netzwerk.h"
#include "VokamiCore/Grundlagen/Pfade.h"
#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Konto/AuthClient.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/PromptSync.h"
#include "VokamiCore/Konto/QAUpload.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/MCP/MCPRegistratur.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Texte/Handbuch/Handbuch.h"
#include "VokamiCore/Texte/Tastennamen.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verarbeitung/LatenzDatei.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QScopeGuard>
#include <QTextStream>

#include <csignal>

// Xlib last: its macros clash with Qt's headers.
#include <X11/Xlib.h>

namespace {

QCoro::Task<QString> transkribiere(std::shared_ptr<Speicher> speicher, QByteArray wav,
                                   QString sprache, QString vokabular, std::stop_token stop) {
    GroqTranskription t{
        GroqVerbindung(GroqKonfiguration::ausEinstellungen(Einstellungen(speicher)))};
    co_return co_await t.transkribiere(std::move(wav), std::move(sprache), std::move(vokabular),
                                       stop);
}

// What an action applies to: the focused element's selection or text, else the selection
// copied with the keyboard.
QCoro::Task<QString> aktionsKontext(Fremdzugriff& zugriff) {
    const QString text = co_await AXKontext::text(zugriff);
    if (!text.isEmpty()) co_return text;
    co_return co_await Aktionen::auswahlText(zugriff);
}

QCoro::Task<bool> frageNutzer(QPointer<BestaetigungController> b, Bestaetigungsfrage frage) {
    if (!b) co_return false;
    co_return co_await b->frage(std::move(frage));
}

AktionsDienste aktionsDienste(std::shared_ptr<Speicher> speicher, Fremdzugriff& zugriff,
                              MCPRegistratur& mcp, Einfueger& einfueger) {
    AktionsDienste a;
    a.speicher = std::move(speicher);
    a.kontext = [&zugriff] { return aktionsKontext(zugriff); };
    a.fensterShot = [&zugriff] { return Aktionen::fensterfoto(zugriff); };
    a.seitentext = [&zugriff] { return BrowserText::seitentext(zugriff); };
    a.oeffneURL = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // The window class is the name the user knows the application by here.
    a.appName = [](const std::optional<QString>& klasse) { return klasse.value_or(QString()); };
    a.standardBrowser = [] { return StandardBrowser::name(); };
    a.serverWerkzeuge = [&mcp](QList<MCPServerKonfig> server, Bestaetiger bestaetige,
                               QSet<QString> belegt) {
        return ServerWerkzeuge::aus(mcp, std::move(server), std::move(bestaetige),
                                    std::move(belegt));
    };
    a.plattformWerkzeuge = LinuxWerkzeuge::fabriken(
        {zugriff.ax, zugriff.front, zugriff.ablage, einfueger, erzeugeKalender(),
         [](const QUrl& url) { return QDesktopServices::openUrl(url); }});
    return a;
}

std::unique_ptr<HotkeyManager> baueManager(std::function<Hotkey(const Einstellungen&)> lies,
                                           std::shared_ptr<Speicher> speicher, Planer& planer) {
    auto konfig = [lies = std::move(lies), speicher] { return lies(Einstellungen(speicher)); };
    return std::make_unique<HotkeyManager>(konfig, speicher, planer);
}

// The status panel as the tray opens it. The settings and permission windows open once
// they are registered with the window controller.
void verdrahteStatusPanel(Trayicon& tray, FensterController& fenster, SchwebePanels& panels,
                          VerlaufStore& verlauf, StatistikSpeicher& statistik, const HUDModel& hud,
                          SettingsModel& modell, std::shared_ptr<Speicher> speicher,
                          std::shared_ptr<const Kompositor> kompositor) {
    const QPointer<Trayicon> t(&tray);
    const QPointer<FensterController> f(&fenster);
    const QPointer<SchwebePanels> s(&panels);
    const auto schwebe = [t, s](std::function<void(SchwebePanels&)> zeige) {
        return [t, s, zeige] {
            if (t) t->schliessePanel();
            if (s) zeige(*s);
        };
    };
    const auto oeffne = [t, f](void (FensterController::*zeige)()) {
        return [t, f, zeige] {
            if (t) t->schliessePanel();
            if (f) (f->*zeige)();
        };
    };
    const QPointer<SettingsModel> m(&modell);
    tray.baueStatusPanel = [&verlauf, &statistik, &hud, speicher, kompositor, m, oeffne, schwebe] {
        const Einstellungen e(speicher);
        const auto name = [](const Hotkey& h) {
            return Tastennamen::anzeige(h.keyCode, h.modifiers, h.istModifierTaste);
        };
        auto panel = std::make_unique<StatusPanelView>(verlauf, statistik, hud.zustand(),
                                                       name(e.lies(Einst::diktatHotkey)),
                                                       name(e.lies(Einst::aktionHotkey)), speicher);
        panel->setzeSolide(!kompositor->aktiv());
        panel->aufEinstellungen = oeffne(&FensterController::zeigeEinstellungen);
        panel->aufEinrichtung = oeffne(&FensterController::zeigeOnboarding);
        panel->aufHandbuch = oeffne(&FensterController::zeigeHandbuch);
        panel->aufVerlauf = schwebe([](SchwebePanels& p) { p.oeffneVerlauf(); });
        panel->aufErfolge = schwebe([](SchwebePanels& p) { p.erfolge().zeige(); });
        panel->aufCheat = schwebe([](SchwebePanels& p) { p.cheat().zeige(); });
        // Through the settings' mirror: an open settings window shows the new mode, and
        // the tray icon follows it from there.
        panel->aufModus = [m](bool dsgvo) {
            if (m) m->setze(SettingsModel::Feld::dsgvoModus, dsgvo);
        };
        panel->aufBeenden = [] { QCoreApplication::quit(); };
        panel->aufKopieren = [](const QString& text) {
            // Replaces the whole clipboard with the text alone.
            auto* daten = new QMimeData;
            daten->setText(text);
            QGuiApplication::clipboard()->setMimeData(daten, QClipboard::Clipboard);
        };
        return panel;
    };
    // The icon's context menu opens the same windows and panels as the status panel.
    tray.aufVerlauf = [s] {
        if (s) s->oeffneVerlauf();
    };
    tray.aufErfolge = [s] {
        if (s) s->erfolge().zeige();
    };
    tray.aufCheat = [s] {
        if (s) s->cheat().zeige();
    };
    tray.aufEinstellungen = [f] {
        if (f) f->zeigeEinstellungen();
    };
    tray.aufHandbuch = [f] {
        if (f) f->zeigeHandbuch();
    };
    tray.aufEinrichtung = [f] {
        if (f) f->zeigeOnboarding();
    };
}

// The interface language for a second start, read without opening the store: the store and
// its file belong to the running program.
QString uiSpracheOhneSpeicher() {
    QFile datei(Pfade::konfiguration() + QStringLiteral("/vokami.json"));
    if (datei.open(QIODevice::ReadOnly)) {
        const QJsonObject eintrag = QJsonDocument::fromJson(datei.readAll())
                                        .object()
                                        .value(QStringLiteral("uiSprache"))
                                        .toObject();
        if (!eintrag.isEmpty()) {
            const QString code = eintrag.begin().value().toString();
            if (!code.isEmpty()) return code;
        }
    }
    return Sprache::system().code();
}

} // namespace

int Programm::laufe(int argc, char** argv, const Bauwerte& bau) {
    // Before any Xlib call: the key listener and the injector use Xlib on threads of their
    // own.
    XInitThreads();
    std::signal(SIGPIPE, SIG_IGN);
    // A render run paints one surface and ends: it is chosen before anything else, so it
    // works while Vokami runs and several can run at once.
    const RenderUmgebung renderUmgebung = RenderUmgebung::ausProzess();
    if (const auto auftrag = RenderWahl::waehle(renderUmgebung))
        return RenderHarness::laufe(argc, argv, *auftrag, renderUmgebung);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vokami"));
    QApplication::setOrganizationDomain(QStringLiteral("orvane.com"));
    QApplication::setApplicationVersion(QStringLiteral(VOKAMI_VERSION));
    if (!bau.version.isEmpty()) QApplication::setApplicationVersion(bau.version);
    QApplication::setQuitOnLastWindowClosed(false);
    // After the application object, whose xcb connection installs a handler of its own, and
    // before the first thread of ours opens a display.
    XVerbindungsverlust::installiere();
    // Qt's own dialogs and message boxes follow the dark windows.
    Palette::wendeAn();

    // A relaunch starts while the old process still shuts down: it waits for the lock.
    const bool neustart = qEnvironmentVariableIsSet(Neustart::wartenVariable);
    qunsetenv(Neustart::wartenVariable);
    EinzelInstanz instanz;
    if (!instanz.versuche(neustart ? 15000 : 0)) {
        // Desktops without a tray reach the panel by starting Vokami again.
        Texte::setzeSprache(uiSpracheOhneSpeicher());
        const bool gerufen = InstanzRuf::rufe(instanz.name());
        QTextStream(stderr) << Texte::text(gerufen ? QStringLiteral("start.laeuftPanel")
                                                   : QStringLiteral("start.laeuft"))
                            << u'\n';
        return 1;
    }
    // Runs after the destructors of everything below and before the lock goes: every way
    // the event loop ends (quit, SIGTERM, the display going) ends with the last settings
    // change, one that failed before included, and the last log line on disk.
    const auto sichern = qScopeGuard([] {
        Speicher::sichereZumEnde();
        log().warte();
    });
    auto speicher = Speicher::standard();
    Einstellungen einst(speicher);
    Texte::setzeSprache(einst.lies(Einst::uiSprache));
    if (qEnvironmentVariableIsSet("VOKAMI_RENDER_UILANG"))
        Texte::setzeSprache(qEnvironmentVariable("VOKAMI_RENDER_UILANG"));

    log().schreibe(QStringLiteral("▶︎ Vokami gestartet"));
    // The fallback to the built-in backend is kept, but never silent.
    if (const auto abgelehnt = GroqKonfiguration::abgelehnterProxy(einst.lies(Einst::proxyURL)))
        log().schreibe(
            QStringLiteral("Backend-Adresse abgelehnt: ") + *abgelehnt +
            QStringLiteral(" (unverschlüsseltes http nur zu diesem Rechner) — es gilt ") +
            GroqKonfiguration::proxyBasis().toString());
    // A logout or Ctrl+C ends the event loop normally, so the destructors below run.
    Beendigungssignale signale;
    SchluesselTresor::installiere(erzeugeGeheimnisSpeicher());
    // The account token is read from the secret store once, before the first request.
    const auto token = std::make_shared<TokenSpeicher>(erzeugeGeheimnisSpeicher());
    GroqKonfiguration::tokenQuelle = [token] { return token->lese(); };
    GroqKonfiguration::geraeteIDQuelle = [] { return std::optional<QString>(Geraet::id()); };
    // Account, prompt and sample requests share one root; only its host gets the token.
    const auto kontoBasis = [speicher] {
        return AuthClient::proxyBasis(Einstellungen(speicher).lies(Einst::proxyURL));
    };
    Konto konto({token, kontoBasis, GroqVerbindung::geteilteSession(), Geraet::id()});
    QAUpload qaUpload({[token] { return token->lese(); },
                       kontoBasis,
                       Geraet::id(),
                       GroqVerbindung::geteilteSession(),
                       {}});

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
    // Tool servers live for the whole run; the agent's tool box asks it for their tools.
    MCPRegistratur mcp(&erzeugeMCPProzess);

    Trayicon tray;
    QObject::connect(&tray, &Trayicon::beendenGewaehlt, &app, &QApplication::quit);
    tray.aktualisiereMenuIcon(einst.lies(Einst::dsgvoModus));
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
    d.auswahl = [&zugriff] { return Markierung::lies(zugriff); };
    d.frontAnwendung = [&front]() -> std::optional<QString> {
        const auto f = front->aktiv();
        if (!f || f->klasse.isEmpty()) return std::nullopt;
        return f->klasse;
    };
    d.online = [] { return Netzwerk::geteilt().istOnline(); };
    d.tokenVorhanden = [token] { return token->lese().has_value(); };
    d.probeSenden = [&qaUpload](const QARecord& r, std::optional<QByteArray> audio,
                                std::optional<QByteArray> screenshot) {
        qaUpload.sende(r, std::move(audio), std::move(screenshot));
    };
    d.absenken = [&stummschalter](int prozent) { stummschalter.absenken(prozent); };
    d.wiederherstellen = [&stummschalter] { stummschalter.wiederherstellen(); };
    AktionsPipeline aktionen(aktionsDienste(speicher, zugriff, mcp, einfueger));
    BestaetigungController bestaetigung(&planer);
    d.aktion = [&aktionen](QString befehl, std::shared_ptr<Diktatsitzung> sitzung,
                           AssistentSession* assistent, Bestaetiger frage,
                           QPointer<QObject> waechter) {
        return aktionen.verarbeite(std::move(befehl), std::move(sitzung), assistent,
                                   std::move(frage), std::move(waechter));
    };
    d.bestaetigung = [b = QPointer<BestaetigungController>(&bestaetigung)](
                         Bestaetigungsfrage frage) { return frageNutzer(b, std::move(frage)); };
    d.fensterShot = [&zugriff] { return Aktionen::fensterShotKompakt(zugriff); };
    // The floating panels; the history panel receives the action results.
    SchwebePanels panels({&verlauf, &statistik, speicher, kompositor, &einfueger, &planer});
    d.zeigeNeuesErgebnis = [&panels](const QString& text) { panels.zeigeNeuesErgebnis(text); };
    d.debugOrdner = Pfade::laufzeit();
    d.latenzPfad = LatenzDatei::standardPfad();
    AufnahmeCoordinator coordinator(std::move(d));
    panels.feiere = [c = QPointer<AufnahmeCoordinator>(&coordinator)](const Erfolg& erfolg) {
        if (c) c->feiereErfolg(erfolg);
    };

    planer.plane(1000, &coordinator, [&coordinator] { coordinator.waermeStreamVor(); });
    // Warms what the clean-up will use: the backend or the user's own provider.
    VerbindungsWaermer waermer(VerbindungsWaermer::ausEinstellungen());
    waermer.starte();

    auto hotkeys = baueManager([](const Einstellungen& e) { return e.lies(Einst::diktatHotkey); },
                               speicher, planer);
    auto aktionHotkeys = baueManager(
        [](const Einstellungen& e) { return e.lies(Einst::aktionHotkey); }, speicher, planer);
    auto lockHotkeys = baueManager([](const Einstellungen& e) { return e.lies(Einst::lockHotkey); },
                                   speicher, planer);
    auto rohtextHotkeys = baueManager(
        [](const Einstellungen& e) {
            if (auto h = e.lies(Einst::rohtextHotkey)) return *h;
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
    // The settings window's model lives as long as the window controller that shows it.
    const auto mikrofone = erzeugeMikrofone();
    SettingsModel einstellungsModel(speicher, mikrofone.get(), &Autostart::istAktiv);
    FensterController fenster(
        {hotkeys.get(), aktionHotkeys.get(), lockHotkeys.get(), rohtextHotkeys.get()}, &tap,
        speicher, kompositor);
    EinstellungsFenster::verdrahteHotkeyAufnahme(fenster, einstellungsModel);
    // The wizard and the permission window probe this desktop with the run's own workers.
    LinuxRechtepruefung::Dienste pruefDienste;
    pruefDienste.injektor = injektor.get();
    pruefDienste.foto = foto.get();
    pruefDienste.ax = ax.get();
    Erstlauf::registriere(fenster, konto, speicher,
                          std::make_shared<LinuxRechtepruefung>(std::move(pruefDienste)));
    QObject::connect(&tap, &HotkeyTap::escapeGedrueckt, &panels, &SchwebePanels::escape);
    panels.beobachteKlicks(erzeugeKlickwaechter());
    fenster.registriere(FensterController::Fenster::handbuch,
                        {.baue = [speicher]() -> std::unique_ptr<QWidget> {
                            return std::make_unique<HandbuchView>(
                                Handbuch::abschnitte(Texte::sprache()), 0, speicher);
                        }});
    verdrahteStatusPanel(tray, fenster, panels, verlauf, statistik, anzeigen.hud(),
                         einstellungsModel, speicher, kompositor);
    // The one place that draws the tray icon for the mode, whoever changed it.
    QObject::connect(&einstellungsModel, &SettingsModel::geaendert, &tray,
                     [&tray, &einstellungsModel](SettingsModel::Feld feld) {
                         if (feld == SettingsModel::Feld::dsgvoModus)
                             tray.aktualisiereMenuIcon(
                                 einstellungsModel.flag(SettingsModel::Feld::dsgvoModus));
                     });
    InstanzRuf ruf;
    ruf.beiRuf = [&tray] { tray.oeffnePanel(); };
    ruf.lausche(instanz.deskriptor());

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
        return GroqKonfiguration::backendBasis(Einstellungen(speicher).lies(Einst::proxyURL));
    };
    updateDienste.beschaeftigt = [&coordinator] { return coordinator.laeuft(); };
    updateDienste.neustart = [](const QString& programm) { Neustart::starteNeu(programm); };
    updateDienste.planer = &planer;
    updateDienste.version = QCoreApplication::applicationVersion();
    Updater updater(std::move(updateDienste));
    updater.starteAutomatik();
    einst.migriereCleanupPrompt();
    PromptSync promptSync(speicher, kontoBasis, GroqVerbindung::geteilteSession());
    promptSync.starteAutomatik();
    // The login window and the settings window, built on first use and kept.
    fenster.registriere(FensterController::Fenster::login, {.baue = [&] {
                            return std::make_unique<LoginFenster>(konto, einst, *kompositor);
                        }});
    const QPointer<FensterController> fensterZeiger(&fenster);
    fenster.registriere(
        FensterController::Fenster::einstellungen,
        EinstellungsFenster::bauplan(
            einstellungsModel, konto,
            [fensterZeiger] {
                if (fensterZeiger) fensterZeiger->zeigeLogin();
            },
            {.pruefeUpdate = [&updater] { return updater.pruefeUndAktualisiere(); },
             .version = [&updater] { return updater.aktuelleVersion(); },
             .updateAus = [&updater] { return updater.ausGrund(); },
             .frageNeustart = [] { Neustart::frageUndStarteNeu(); },
             .bestaetigeSchnellmodus = [] { return SeitenAktionen::frageSchnellmodus(nullptr); }}));
    // Restores the signed-in account, then opens the first-run wizard unless it or the
    // permission window was finished before; never throws.
    Erstlauf::starte(konto, &fenster, speicher);

    // With the event loop the end waits for what it stops; without it (the X server is
    // gone and the process ends where it stands) it only asks.
    const auto beendeLaufendes = [&](bool mitSchleife) {
        // A dictation in flight ends here, not halfway through the destructors below: its
        // coroutines still use the coordinator, the clients and the insertion. An action
        // waiting for the user's answer gets a no.
        coordinator.brichAllesAb();
        bestaetigung.verneineAlle();
        // Requests still running end now, while the objects their waiters use still exist.
        HttpTor::brichAlleAb();
        QDeadlineTimer frist(2000);
        while (mitSchleife && coordinator.laeuft() && !frist.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        waermer.stoppe();
        // No server process may outlive the program: wait until each has left.
        mcp.beendeAlle();
        frist.setRemainingTime(4000);
        while (mitSchleife && mcp.prozesseLaufen() && !frist.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    XVerbindungsverlust::setzeEnde([&] {
        beendeLaufendes(false);
        stummschalter.wiederherstellen();
    });
    const int code = app.exec();
    XVerbindungsverlust::setzeEnde(nullptr);
    beendeLaufendes(true);
    SchluesselTresor::installiere(nullptr);
    GroqKonfiguration::tokenQuelle = nullptr;
    return code;
}
