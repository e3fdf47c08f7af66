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
#include "Vokami/Agent/DateiServer.h"
#include "Vokami/Agent/LinuxWerkzeuge.h"
#include "Vokami/Agent/Schutzindex.h"
#include "Vokami/Agent/ServerWerkzeuge.h"
#include "Vokami/Einrichtung/Erstlauf.h"
#include "Vokami/Einstellungsfenster/EinstellungsFenster.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Fenster/Autostart.h"
#include "Vokami/Fenster/FensterController.h"
#include "Vokami/Fenster/Neustart.h"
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
#include "VokamiCore/Dienste/EUStreamClient.h"
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Dienste/GroqTranskription.h"
#include "VokamiCore/Dienste/GroqVerbindung.h"
#include "VokamiCore/Dienste/VerbindungsWaermer.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/JsonGliederung.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Einstellungen/Sprache.h"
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
#include "VokamiCore/Netz/HttpTor.h"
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
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

QCoro::Task<bool> frageNutzer(QPointer<BestaetigungController> b, Bestaetigungsfrage frage) {
    if (!b) co_return false;
    co_return co_await b->frage(std::move(frage));
}

AktionsDienste aktionsDienste(std::shared_ptr<Speicher> speicher, Fremdzugriff& zugriff,
                              MCPRegistratur& mcp, Einfueger& einfueger) {
    AktionsDienste a;
    a.speicher = std::move(speicher);
    a.kontext = [&zugriff] { return Markierung::fuerAktion(zugriff); };
    a.waehleZumErsetzen = [&zugriff](Aktionskontext k) {
        return Markierung::waehleZumErsetzen(zugriff, std::move(k));
    };
    a.fensterShot = [&zugriff] { return Aktionen::fensterfoto(zugriff); };
    a.seitentext = [&zugriff] { return BrowserText::seitentext(zugriff); };
    a.oeffneURL = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // The window class is the name the user knows the application by here.
    a.appName = [](const std::optional<QString>& klasse) { return klasse.value_or(QString()); };
    a.standardBrowser = [] { return StandardBrowser::name(); };
    // Walked once from now on, off the main thread, and kept current while the program runs;
    // the built-in file tools and the file server's verdicts share it.
    auto schutzindex = std::make_shared<Schutzindex>();
    a.serverWerkzeuge = [&mcp, schutzindex](QList<MCPServerKonfig> server, Bestaetiger bestaetige,
                                            QSet<QString> belegt) {
        return ServerWerkzeuge::aus(mcp, std::move(server), std::move(bestaetige),
                                    std::move(belegt), schutzindex);
    };
    a.plattformWerkzeuge = LinuxWerkzeuge::fabriken(
        {zugriff.ax, zugriff.front, zugriff.ablage, einfueger, erzeugeKalender(),
         [](const QUrl& url) { return QDesktopServices::openUrl(url); }, schutzindex});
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
// its file belong to the running program. The file is mapped, not read, and scanned only up
// to that member: a huge history in it costs neither time nor memory here.
QString uiSpracheOhneSpeicher() {
    QFile datei(Pfade::konfiguration() + QStringLiteral("/vokami.json"));
    if (datei.open(QIODevice::ReadOnly)) {
        QByteArray gelesen;
        QByteArrayView text;
        if (const uchar* abbild = datei.size() > 0 ? datei.map(0, datei.size()) : nullptr)
            text = QByteArrayView(abbild, datei.size());
        else
            text = gelesen = datei.readAll();
        const QByteArray name = '"' + QByteArray(Einst::uiSprache.name) + '"';
        const auto wert = JsonGliederung::wertVon(text, name);
        const QJsonObject eintrag =
            wert ? QJsonDocument::fromJson(wert->toByteArray()).object() : QJsonObject();
        if (!eintrag.isEmpty()) {
            const QString code = eintrag.begin().value().toString();
            if (!code.isEmpty()) return code;
        }
    }
    return Sprache::system().code();
}

// Account, prompt and sample requests share one root; only its host gets the token.
std::function<QUrl()> kontoBasis(std::shared_ptr<Speicher> speicher) {
    return [speicher] {
        return AuthClient::proxyBasis(Einstellungen(speicher).lies(Einst::proxyURL));
    };
}

// A hotkey's press, release and lock reach the coordinator while it exists.
void verdrahte(AufnahmeCoordinator& coordinator, HotkeyManager* m, Aufnahmemodus modus) {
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
    m->beiVerwerfen = [c, m] {
        if (c) c->verwirfAufnahme(m);
    };
}

// What a run builds, in the order it builds it. The members end in reverse order, so each
// part outlives what was built after it and may use it.
struct Teile {
    std::shared_ptr<Speicher> speicher;
    std::optional<Einstellungen> einst;
    std::optional<Beendigungssignale> signale;
    std::shared_ptr<TokenSpeicher> token;
    std::optional<Konto> konto;
    std::optional<QAUpload> qaUpload;

    std::optional<QtPlaner> planer;
    std::optional<Stummschalter> stummschalter;
    std::optional<EigeneEingabe> eigeneEingabe;
    std::unique_ptr<Injektor> injektor;
    std::unique_ptr<Zwischenablage> ablage;
    std::optional<AblageLeihe> leihe;
    std::unique_ptr<Frontanwendung> front;
    std::unique_ptr<Bildschirmfoto> foto;
    std::unique_ptr<Barrierefreiheit> ax;
    std::optional<QObject> kontext;
    std::optional<Fremdzugriff> zugriff;

    std::optional<VerlaufStore> verlauf;
    std::optional<StatistikSpeicher> statistik;
    std::shared_ptr<const Kompositor> kompositor;
    std::optional<QtAnzeigen> anzeigen;
    std::optional<TextEinfueger> einfueger;
    std::optional<GroqChatDienst> chat;
    std::optional<MCPRegistratur> mcp;
    std::optional<Trayicon> tray;

    std::optional<AktionsPipeline> aktionen;
    std::optional<BestaetigungController> bestaetigung;
    std::optional<SchwebePanels> panels;
    std::optional<AufnahmeCoordinator> coordinator;
    std::optional<VerbindungsWaermer> waermer;

    std::unique_ptr<HotkeyManager> hotkeys;
    std::unique_ptr<HotkeyManager> aktionHotkeys;
    std::unique_ptr<HotkeyManager> lockHotkeys;
    std::unique_ptr<HotkeyManager> rohtextHotkeys;
    std::optional<HotkeyTap> tap;

    std::unique_ptr<Mikrofone> mikrofone;
    std::optional<SettingsModel> einstellungsModel;
    std::optional<FensterController> fenster;
    std::optional<InstanzRuf> ruf;

    std::optional<GameModeMonitor> gameMode;
    std::optional<Updater> updater;
    std::optional<PromptSync> promptSync;
};

void richteAnwendungEin(const Programm::Bauwerte& bau) {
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
}

// Another instance holds the lock. Returns the exit code.
int rufeLaufendeInstanz(const EinzelInstanz& instanz) {
    // Desktops without a tray reach the panel by starting Vokami again.
    Texte::setzeSprache(uiSpracheOhneSpeicher());
    const bool gerufen = InstanzRuf::rufe(instanz.name());
    QTextStream(stderr) << Texte::text(gerufen ? QStringLiteral("start.laeuftPanel")
                                               : QStringLiteral("start.laeuft"))
                        << u'\n';
    return 1;
}

// The settings folder is not the user's alone: nothing in it is read or written, and the
// user is told where and why, on standard error and in the log (a folder of its own).
// Returns the exit code.
int verweigereFremdenOrdner(const PrivaterOrdner& ordner) {
    log().schreibe(QStringLiteral("FEHLER: Einstellungsordner nicht vertrauenswürdig (") +
                   ordner.grund() + QStringLiteral("): ") + ordner.stelle +
                   QStringLiteral(" — Vokami startet nicht"));
    log().warte();
    Texte::setzeSprache(Sprache::system().code());
    const bool fremd = ordner.befund == PrivaterOrdner::Befund::fremd;
    QTextStream(stderr) << Texte::text(fremd ? QStringLiteral("start.ordnerFremd")
                                             : QStringLiteral("start.ordnerUnbrauchbar"))
                               .arg(ordner.stelle,
                                    fremd ? ordner.besitzerName() : ordner.systemgrund)
                        << u'\n';
    return 1;
}

// Settings, the interface language and the first log lines.
void baueGrundlagen(Teile& t) {
    // Before the settings are read: a large settings file takes a while, and the log shows
    // the start at once (its place does not depend on the settings).
    log().schreibe(QStringLiteral("▶︎ Vokami gestartet"));
    t.speicher = Speicher::standard();
    Einstellungen& einst = t.einst.emplace(t.speicher);
    Texte::setzeSprache(einst.lies(Einst::uiSprache));
    if (qEnvironmentVariableIsSet("VOKAMI_RENDER_UILANG"))
        Texte::setzeSprache(qEnvironmentVariable("VOKAMI_RENDER_UILANG"));

    // The fallback to the built-in backend is kept, but never silent.
    if (const auto abgelehnt = GroqKonfiguration::abgelehnterProxy(einst.lies(Einst::proxyURL)))
        log().schreibe(
            QStringLiteral("Backend-Adresse abgelehnt: ") + *abgelehnt +
            QStringLiteral(" (unverschlüsseltes http nur zu diesem Rechner) — es gilt ") +
            GroqKonfiguration::proxyBasis().toString());
    // A logout or Ctrl+C ends the event loop normally, so the destructors of the parts run.
    t.signale.emplace();
}

// Secrets, the account and the quality samples.
void baueKonto(Teile& t) {
    SchluesselTresor::installiere(erzeugeGeheimnisSpeicher());
    // The account token is read from the secret store once, before the first request.
    t.token = std::make_shared<TokenSpeicher>(erzeugeGeheimnisSpeicher());
    const auto token = t.token;
    GroqKonfiguration::tokenQuelle = [token] { return token->lese(); };
    GroqKonfiguration::geraeteIDQuelle = [] { return std::optional<QString>(Geraet::id()); };
    t.konto.emplace(Konto::Dienste{token, kontoBasis(t.speicher), GroqVerbindung::geteilteSession(),
                                   Geraet::id()});
    t.qaUpload.emplace(QAUpload::Quellen{[token] { return token->lese(); },
                                         kontoBasis(t.speicher),
                                         Geraet::id(),
                                         GroqVerbindung::geteilteSession(),
                                         {}});
}

// The scheduler, the output volume and what reaches other applications.
void baueZugriff(Teile& t) {
    QtPlaner& planer = t.planer.emplace();
    // Undoes a lowering a crashed run left behind; restores its own one at the end.
    t.stummschalter.emplace(erzeugeLautstaerke());
    t.stummschalter->raeumeAuf();

    EigeneEingabe& eigeneEingabe = t.eigeneEingabe.emplace();
    t.injektor = erzeugeInjektor(eigeneEingabe);
    t.ablage = erzeugeZwischenablage();
    t.leihe.emplace(*t.ablage);
    t.front = erzeugeFrontanwendung();
    t.foto = erzeugeBildschirmfoto();
    t.ax = erzeugeBarrierefreiheit();
    QObject& kontext = t.kontext.emplace();
    t.zugriff.emplace(
        Fremdzugriff{*t.injektor, *t.ablage, *t.leihe, *t.front, *t.foto, *t.ax, planer, &kontext});
}

// History, statistics, the overlays, insertion, the clean-up model, tool servers, the tray.
void baueDienste(Teile& t, QApplication& app) {
    const auto& speicher = t.speicher;
    t.verlauf.emplace(speicher);
    t.statistik.emplace(speicher, StatistikSpeicher::Rolle::erfassend);
    t.kompositor = erzeugeKompositor();
    t.anzeigen.emplace(speicher, *t.planer, t.kompositor);
    t.einfueger.emplace(*t.zugriff, speicher);
    t.chat.emplace(speicher);
    // Tool servers live for the whole run; the agent's tool box asks it for their tools.
    t.mcp.emplace(DateiServer::prozessFabrik());

    Trayicon& tray = t.tray.emplace();
    QObject::connect(&tray, &Trayicon::beendenGewaehlt, &app, &QApplication::quit);
    tray.aktualisiereMenuIcon(t.einst->lies(Einst::dsgvoModus));
    tray.zeige();
    // Seam for the permission prompts: Linux has none; trust is logged once the run is up.
}

// The coordinator's services that are there before the action road and the panels.
AufnahmeDienste aufnahmeDienste(Teile& t) {
    const auto& speicher = t.speicher;
    const auto token = t.token;
    Fremdzugriff& zugriff = *t.zugriff;

    AufnahmeDienste d;
    d.speicher = speicher;
    d.planer = &*t.planer;
    d.verlauf = &*t.verlauf;
    d.statistik = &*t.statistik;
    d.anzeigen = &*t.anzeigen;
    d.einfueger = &*t.einfueger;
    d.chat = &*t.chat;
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
    d.auswahl = [&zugriff](std::function<bool()> nochGewollt) {
        return Markierung::lies(zugriff, std::move(nochGewollt));
    };
    d.frontAnwendung = [&front = t.front]() -> std::optional<QString> {
        const auto f = front->aktiv();
        if (!f || f->klasse.isEmpty()) return std::nullopt;
        return f->klasse;
    };
    d.online = [] { return Netzwerk::geteilt().istOnline(); };
    d.tokenVorhanden = [token] { return token->lese().has_value(); };
    d.probeSenden = [&qaUpload = *t.qaUpload](const QARecord& r, std::optional<QByteArray> audio,
                                              std::optional<QByteArray> screenshot) {
        qaUpload.sende(r, std::move(audio), std::move(screenshot));
    };
    d.absenken = [&stummschalter = *t.stummschalter](int prozent) {
        stummschalter.absenken(prozent);
    };
    d.wiederherstellen = [&stummschalter = *t.stummschalter] { stummschalter.wiederherstellen(); };
    return d;
}

// The recording coordinator with what it works with: the action road, the confirmation
// panel and the floating panels. The stream and the clean-up's connection are warmed.
void baueAufnahme(Teile& t) {
    const auto& speicher = t.speicher;
    QtPlaner& planer = *t.planer;
    Fremdzugriff& zugriff = *t.zugriff;
    TextEinfueger& einfueger = *t.einfueger;

    AufnahmeDienste d = aufnahmeDienste(t);
    AktionsPipeline& aktionen =
        t.aktionen.emplace(aktionsDienste(speicher, zugriff, *t.mcp, einfueger));
    BestaetigungController& bestaetigung = t.bestaetigung.emplace(&planer);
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
    SchwebePanels& panels = t.panels.emplace(SchwebePanels::Dienste{
        &*t.verlauf, &*t.statistik, speicher, t.kompositor, &einfueger, &planer});
    d.zeigeNeuesErgebnis = [&panels](const QString& text) { panels.zeigeNeuesErgebnis(text); };
    d.debugOrdner = Pfade::laufzeit();
    d.latenzPfad = LatenzDatei::standardPfad();
    AufnahmeCoordinator& coordinator = t.coordinator.emplace(std::move(d));
    panels.feiere = [c = QPointer<AufnahmeCoordinator>(&coordinator)](const Erfolg& erfolg) {
        if (c) c->feiereErfolg(erfolg);
    };

    planer.plane(1000, &coordinator, [&coordinator] { coordinator.waermeStreamVor(); });
    // Warms what the clean-up will use: the backend or the user's own provider.
    t.waermer.emplace(VerbindungsWaermer::ausEinstellungen());
    t.waermer->starte();
}

// The four hotkeys and the key listener that drives them.
void baueHotkeys(Teile& t) {
    const auto& speicher = t.speicher;
    QtPlaner& planer = *t.planer;
    AufnahmeCoordinator& coordinator = *t.coordinator;
    t.hotkeys = baueManager([](const Einstellungen& e) { return e.lies(Einst::diktatHotkey); },
                            speicher, planer);
    t.aktionHotkeys = baueManager(
        [](const Einstellungen& e) { return e.lies(Einst::aktionHotkey); }, speicher, planer);
    t.lockHotkeys = baueManager([](const Einstellungen& e) { return e.lies(Einst::lockHotkey); },
                                speicher, planer);
    t.rohtextHotkeys = baueManager(
        [](const Einstellungen& e) {
            if (auto h = e.lies(Einst::rohtextHotkey)) return *h;
            Hotkey keiner;
            keiner.keyCode = -1; // matches no key
            return keiner;
        },
        speicher, planer);
    verdrahte(coordinator, t.hotkeys.get(), Aufnahmemodus::diktat);
    verdrahte(coordinator, t.aktionHotkeys.get(), Aufnahmemodus::aktion);
    t.lockHotkeys->nurToggle = true;
    verdrahte(coordinator, t.lockHotkeys.get(), Aufnahmemodus::diktat);
    t.rohtextHotkeys->nurAusloesen = true;
    t.rohtextHotkeys->beiAusloesen = [c = QPointer<AufnahmeCoordinator>(&coordinator)] {
        if (c) c->revertZuRohtext();
    };
    HotkeyTap& tap =
        t.tap.emplace(std::vector<HotkeyManager*>{t.hotkeys.get(), t.aktionHotkeys.get(),
                                                  t.lockHotkeys.get(), t.rohtextHotkeys.get()},
                      erzeugeTastenlauscher(*t.eigeneEingabe), speicher, erzeugeBildschirmsperre());
    QObject::connect(&tap, &HotkeyTap::escapeGedrueckt, &coordinator,
                     &AufnahmeCoordinator::escapeGedrueckt);
    tap.starte();
}

// The window controller with the settings model, the first-run wizard, the manual and the
// status panel; the tray icon follows the mode, and a second start opens the panel.
void baueOberflaeche(Teile& t, const EinzelInstanz& instanz) {
    const auto& speicher = t.speicher;
    const auto& kompositor = t.kompositor;
    HotkeyTap& tap = *t.tap;
    SchwebePanels& panels = *t.panels;
    Trayicon& tray = *t.tray;
    // The settings window's model lives as long as the window controller that shows it.
    t.mikrofone = erzeugeMikrofone();
    SettingsModel& einstellungsModel =
        t.einstellungsModel.emplace(speicher, t.mikrofone.get(), &Autostart::istAktiv);
    FensterController& fenster =
        t.fenster.emplace(FensterController::Hotkeys{t.hotkeys.get(), t.aktionHotkeys.get(),
                                                     t.lockHotkeys.get(), t.rohtextHotkeys.get()},
                          &tap, speicher, kompositor);
    EinstellungsFenster::verdrahteHotkeyAufnahme(fenster, einstellungsModel);
    // The wizard and the permission window probe this desktop with the run's own workers.
    LinuxRechtepruefung::Dienste pruefDienste;
    pruefDienste.injektor = t.injektor.get();
    pruefDienste.foto = t.foto.get();
    pruefDienste.ax = t.ax.get();
    Erstlauf::registriere(fenster, *t.konto, speicher,
                          std::make_shared<LinuxRechtepruefung>(std::move(pruefDienste)));
    QObject::connect(&tap, &HotkeyTap::escapeGedrueckt, &panels, &SchwebePanels::escape);
    panels.beobachteKlicks(erzeugeKlickwaechter());
    fenster.registriere(FensterController::Fenster::handbuch,
                        {.baue = [speicher]() -> std::unique_ptr<QWidget> {
                            return std::make_unique<HandbuchView>(
                                Handbuch::abschnitte(Texte::sprache()), 0, speicher);
                        }});
    verdrahteStatusPanel(tray, fenster, panels, *t.verlauf, *t.statistik, t.anzeigen->hud(),
                         einstellungsModel, speicher, kompositor);
    // The one place that draws the tray icon for the mode, whoever changed it.
    QObject::connect(&einstellungsModel, &SettingsModel::geaendert, &tray,
                     [&tray, &einstellungsModel](SettingsModel::Feld feld) {
                         if (feld == SettingsModel::Feld::dsgvoModus)
                             tray.aktualisiereMenuIcon(
                                 einstellungsModel.flag(SettingsModel::Feld::dsgvoModus));
                     });
    InstanzRuf& ruf = t.ruf.emplace();
    ruf.beiRuf = [&tray] { tray.oeffnePanel(); };
    ruf.lausche(instanz.deskriptor());
}

// Trusted means both halves work: typing into other programs and reading them over the
// accessibility bus. The bus may take a moment to answer, so this line follows the start
// line instead of holding it up.
QCoro::Task<> meldeVertrauen(Barrierefreiheit& ax, bool tippen) {
    try {
        auto schalter = ax.aktiviert();
        auto warten = schalter.warte(std::chrono::seconds(5));
        const std::optional<std::optional<bool>> an = co_await warten;
        const QString bus = !an || !*an ? QStringLiteral("kein AT-SPI-Bus antwortet")
                            : **an      ? QStringLiteral("AT-SPI an")
                                        : QStringLiteral("AT-SPI ausgeschaltet");
        const bool vertraut = tippen && an && *an && **an;
        log().schreibe(QStringLiteral("Bedienungshilfen vertraut: ") +
                       (vertraut ? QStringLiteral("true") : QStringLiteral("false")) +
                       QStringLiteral(" (Tippen: ") +
                       (tippen ? QStringLiteral("ja") : QStringLiteral("nein")) +
                       QStringLiteral(", ") + bus + QLatin1Char(')'));
    } catch (...) {
        log().schreibe(QStringLiteral("FEHLER: Bedienungshilfen nicht geprüft"));
    }
}

// Game mode, the network watch, updates and the prompt sync.
void baueHintergrund(Teile& t, const Programm::Bauwerte& bau) {
    const auto& speicher = t.speicher;
    AufnahmeCoordinator& coordinator = *t.coordinator;
    GameModeMonitor& gameMode = t.gameMode.emplace(erzeugeFensterlage());
    gameMode.onChange = [&tap = *t.tap](bool an) { tap.setzeGameMode(an); };
    gameMode.starte();

    const bool tippen = t.injektor->bereit();
    log().schreibe(QStringLiteral("App gestartet. Tippen bereit: ") +
                   (tippen ? QStringLiteral("true") : QStringLiteral("false")));
    meldeVertrauen(*t.ax, tippen);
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
    updateDienste.planer = &*t.planer;
    updateDienste.version = QCoreApplication::applicationVersion();
    Updater& updater = t.updater.emplace(std::move(updateDienste));
    updater.starteAutomatik();
    t.einst->migriereCleanupPrompt();
    PromptSync& promptSync =
        t.promptSync.emplace(speicher, kontoBasis(speicher), GroqVerbindung::geteilteSession());
    promptSync.starteAutomatik();
}

// The login window and the settings window, built on first use and kept; then the account
// and the first-run wizard.
void baueFenster(Teile& t) {
    FensterController& fenster = *t.fenster;
    Konto& konto = *t.konto;
    Updater& updater = *t.updater;
    fenster.registriere(FensterController::Fenster::login,
                        {.baue = [&konto, &einst = *t.einst, &kompositor = t.kompositor] {
                            return std::make_unique<LoginFenster>(konto, einst, *kompositor);
                        }});
    const QPointer<FensterController> fensterZeiger(&fenster);
    fenster.registriere(
        FensterController::Fenster::einstellungen,
        EinstellungsFenster::bauplan(
            *t.einstellungsModel, konto,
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
    Erstlauf::starte(konto, &fenster, t.speicher);
}

// With the event loop the end waits for what it stops; without it (the X server is gone
// and the process ends where it stands) it only asks.
void beendeLaufendes(Teile& t, bool mitSchleife) {
    AufnahmeCoordinator& coordinator = *t.coordinator;
    MCPRegistratur& mcp = *t.mcp;
    // A dictation in flight ends here, not halfway through the destructors: its coroutines
    // still use the coordinator, the clients and the insertion. An action waiting for the
    // user's answer gets a no.
    coordinator.brichAllesAb();
    t.bestaetigung->verneineAlle();
    // Requests still running end now, while the objects their waiters use still exist.
    HttpTor::brichAlleAb();
    QDeadlineTimer frist(2000);
    while (mitSchleife && coordinator.laeuft() && !frist.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    t.waermer->stoppe();
    // No server process may outlive the program: wait until each has left.
    mcp.beendeAlle();
    frist.setRemainingTime(4000);
    while (mitSchleife && mcp.prozesseLaufen() && !frist.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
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
    richteAnwendungEin(bau);

    // A relaunch starts while the old process still shuts down: it waits for the lock.
    const bool neustart = qEnvironmentVariableIsSet(Neustart::wartenVariable);
    qunsetenv(Neustart::wartenVariable);
    EinzelInstanz instanz;
    if (!instanz.versuche(neustart ? 15000 : 0))
        return instanz.ordner().privat() ? rufeLaufendeInstanz(instanz)
                                         : verweigereFremdenOrdner(instanz.ordner());
    // Runs after the destructors of everything below and before the lock goes: every way
    // the event loop ends (quit, SIGTERM, the display going) ends with the last settings
    // change, one that failed before included, and the last log line on disk.
    const auto sichern = qScopeGuard([] {
        Speicher::sichereZumEnde();
        log().warte();
    });

    // The process-wide hooks that start-up installs (secret store, token and device sources,
    // the end on a lost display) go with the parts, however this function is left.
    const auto haken = qScopeGuard([] {
        XVerbindungsverlust::setzeEnde(nullptr);
        SchluesselTresor::installiere(nullptr);
        GroqKonfiguration::tokenQuelle = nullptr;
        GroqKonfiguration::geraeteIDQuelle = nullptr;
    });
    Teile t;
    baueGrundlagen(t);
    baueKonto(t);
    baueZugriff(t);
    baueDienste(t, app);
    baueAufnahme(t);
    baueHotkeys(t);
    baueOberflaeche(t, instanz);
    baueHintergrund(t, bau);
    baueFenster(t);

    XVerbindungsverlust::setzeEnde([&t] {
        beendeLaufendes(t, false);
        t.stummschalter->wiederherstellen();
    });
    const int code = app.exec();
    XVerbindungsverlust::setzeEnde(nullptr);
    beendeLaufendes(t, true);
    return code;
}
