/*
 * Assembles the tool box of one action run and the confirmation gate its tools ask through. baue()
 * starts from the fixed tools, adds the platform tools whose group is switched on, then the server
 * tools, and puts the closing tools at the end. Gate and tools share one optional string: the gate
 * writes there why it refused a question by itself, and the wrapper around each non-terminal tool
 * turns that into the tool's error. The string holds a single reason, so tool calls of one run
 * must not overlap.
 */
#include "Vokami/Agent/Werkzeugausstattung.h"

#include "Plattform/FrontFenster.h"
#include "Vokami/Agent/DateiServer.h"
#include "Vokami/Agent/VisionWerkzeuge.h"
#include "Vokami/Fremdzugriff/BrowserText.h"
#include "VokamiCore/Agent/Werkzeuge.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <algorithm>

namespace Werkzeugausstattung {
namespace {

// Why the gate said no on its own during the current tool call (calls run one at a time).
using Verweigerung = std::shared_ptr<std::optional<QString>>;

// A coroutine that takes its parameters by value: they live in its frame, so they stay valid while
// the user is being asked, even if the gate that started it is gone.
QCoro::Task<bool> fragePerGate(bool yolo, QPointer<QObject> waechter, Bestaetiger frage,
                               Bestaetigungsfrage f, Verweigerung verweigerung,
                               std::stop_token abbruch) {
    // A run that has ended approves nothing, asked or not.
    if (abbruch.stop_requested()) co_return false;
    // A question marked immer goes on to the user even with yolo on.
    if (yolo && !f.immer) co_return true;
    if (!waechter || !frage) co_return false;
    if (const std::optional<QString> grund = f.zuGross()) {
        log().schreibe(QStringLiteral("FEHLER: Bestätigung: Rückfrage zu groß (%1 Bytes, "
                                      "höchstens %2), nicht gezeigt")
                           .arg(f.bytes())
                           .arg(Bestaetigungsfrage::maxBytes));
        // Null when the gate came from gate(): the refusal is then only logged.
        if (verweigerung) *verweigerung = grund;
        co_return false;
    }
    // The question carries the run's stop token, so whoever shows it can withdraw it when the run
    // stops.
    f.abbruch = abbruch;
    const bool ja = co_await frage(std::move(f));
    // The wait may have been long, so owner and run are checked again: a yes that arrives after
    // the stop request still counts as no.
    co_return ja&& waechter && !abbruch.stop_requested();
}

// Binds everything but the question. The captures are copied on each call rather than moved,
// because one gate answers many questions during a run.
Bestaetiger gateMit(bool yolo, QPointer<QObject> waechter, Bestaetiger frage,
                    Verweigerung verweigerung, std::stop_token abbruch) {
    return [yolo, waechter, frage, verweigerung, abbruch](Bestaetigungsfrage f) {
        return fragePerGate(yolo, waechter, frage, std::move(f), verweigerung, abbruch);
    };
}

QCoro::Task<Werkzeugausgabe> rufeMitGrund(Werkzeug::Aktion aktion, QJsonObject argumente,
                                          Verweigerung verweigerung) {
    // Clears the reason an earlier call may have left, which would otherwise turn this call's
    // result into an error.
    verweigerung->reset();
    // aktion is held in this coroutine's frame, so the callable and its captures outlive the
    // suspended call.
    auto aufruf = aktion(std::move(argumente));
    Werkzeugausgabe aus = co_await std::move(aufruf);
    // The reason replaces whatever the tool returned. If a tool's question is too large, the gate
    // stores the reason and says no, the tool words that as a refusal, and the model gets the
    // reason instead.
    if (*verweigerung) aus = Werkzeugausgabe::fehler(**verweigerung);
    co_return aus;
}

// A question the gate refused as too large is no user's "no": the model learns why.
Werkzeug mitGateGrund(Werkzeug w, Verweigerung verweigerung) {
    if (w.istTerminal()) return w;
    // The old action is moved into the closure before the closure takes its place, so the wrapper
    // calls the original and not itself.
    w.ausfuehren = [aktion = std::move(w.ausfuehren), verweigerung](QJsonObject argumente) {
        return rufeMitGrund(aktion, std::move(argumente), verweigerung);
    };
    return w;
}

// Full authority stands in for each group's own setting, but not for the file server condition:
// with vollmacht and a file server, "datei_lesen" is left out while "datei_papierkorb" stays.
bool gruppeAn(Gruppe g, const Einstellungen& e, bool vollmacht, bool dateiServer) {
    switch (g) {
    case Gruppe::dateien:
        return vollmacht || e.lies(Einst::agentDateienAktiv);
    case Gruppe::dateienOhneServer:
        return (vollmacht || e.lies(Einst::agentDateienAktiv)) && !dateiServer;
    case Gruppe::kalender:
        return vollmacht || e.lies(Einst::agentKalenderAktiv);
    case Gruppe::shortcuts:
        return vollmacht || e.lies(Einst::agentShortcutsAktiv);
    case Gruppe::steuern:
        return vollmacht || e.lies(Einst::agentMacSteuernAktiv);
    case Gruppe::shell:
        return vollmacht || e.lies(Einst::agentShellAktiv);
    }
    // Reached only by a value outside the enumeration, which counts as off.
    return false;
}

} // namespace

// Built once, on first use. The row order is the order in which baue() offers the tools, and each
// name must equal its factory's key in plattformWerkzeuge, or the row is skipped.
const QList<Zeile>& plattformZeilen() {
    static const QList<Zeile> zeilen = {
        {"im_finder_oeffnen", Gruppe::dateien, false},
        {"datei_papierkorb", Gruppe::dateien, true},
        {"datei_suchen", Gruppe::dateienOhneServer, false},
        {"ordner_listen", Gruppe::dateienOhneServer, false},
        {"datei_lesen", Gruppe::dateienOhneServer, false},
        {"datei_schreiben", Gruppe::dateienOhneServer, true},
        {"datei_verschieben", Gruppe::dateienOhneServer, true},
        {"datei_umbenennen", Gruppe::dateienOhneServer, true},
        {"termine_abfragen", Gruppe::kalender, false},
        {"termin_anlegen", Gruppe::kalender, true},
        {"erinnerung_anlegen", Gruppe::kalender, true},
        {"shortcuts_liste", Gruppe::shortcuts, false},
        {"shortcut_ausfuehren", Gruppe::shortcuts, true},
        {"skript_ausfuehren", Gruppe::steuern, true},
        {"app_woerterbuch", Gruppe::steuern, false},
        {"app_oeffnen", Gruppe::steuern, false},
        {"app_beenden", Gruppe::steuern, true},
        {"zwischenablage_lesen", Gruppe::steuern, false},
        {"zwischenablage_schreiben", Gruppe::steuern, false},
        {"ui_lesen", Gruppe::steuern, false},
        {"ui_klicken", Gruppe::steuern, true},
        {"ui_tippen", Gruppe::steuern, true},
        {"shell_ausfuehren", Gruppe::shell, true},
    };
    return zeilen;
}

Bestaetiger gate(bool yolo, QPointer<QObject> waechter, Bestaetiger frage,
                 std::stop_token abbruch) {
    return gateMit(yolo, std::move(waechter), std::move(frage), nullptr, std::move(abbruch));
}

// An absent or empty class is no browser; otherwise only the class is filled in and BrowserText
// decides.
bool istBrowser(const std::optional<QString>& klasse) {
    if (!klasse || klasse->isEmpty()) return false;
    FrontFenster f;
    f.klasse = *klasse;
    return BrowserText::istBrowser(f);
}

QCoro::Task<Ergebnis> baue(Werkzeugumfeld umfeld, QString kontext, Bestaetiger frage,
                           std::shared_ptr<const AktionsDienste> dienste) {
    const Einstellungen e(umfeld.speicher);
    QList<Werkzeug> liste{Werkzeuge::rechne(), VisionWerkzeuge::bildschirmLesen(umfeld, dienste),
                          VisionWerkzeuge::webSuche(umfeld),
                          VisionWerkzeuge::webOeffnen(umfeld, dienste)};
    if (umfeld.sitzung && istBrowser(umfeld.sitzung->vordergrundBundle))
        liste.append(VisionWerkzeuge::seiteLesen(umfeld, dienste));

    QList<Werkzeug> abschluss;
    Ergebnis ergebnis;
    ergebnis.yolo = e.lies(Einst::yoloModus);
    const auto verweigerung = std::make_shared<std::optional<QString>>();
    // Set before the platform factories run, since they receive umfeld. Without a session the
    // token is an empty one that never reports a stop.
    umfeld.bestaetige =
        gateMit(ergebnis.yolo, umfeld.waechter, std::move(frage), verweigerung,
                umfeld.sitzung ? umfeld.sitzung->abbruch.get_token() : std::stop_token());
    ergebnis.vollmacht = e.lies(Einst::agentVollmacht);
    QList<MCPServerKonfig> server = e.lies(Einst::mcpServer);
    const auto istDateiServer = [](const MCPServerKonfig& s) {
        return s.aktiv && DateiServer::ist(s.befehl);
    };
    // Only active entries count, so a file server that is configured but switched off leaves the
    // built-in file tools in place.
    bool dateiServer = std::any_of(server.cbegin(), server.cend(), istDateiServer);
    if (dateiServer) {
        // The file server runs only in its sandbox; where none can be made, the built-in
        // file tools stay and the server is left out.
        auto pruefung = DateiServer::mangel(
            dienste->sandkasten.isEmpty() ? Sandkasten::standardProgramm() : dienste->sandkasten);
        const std::optional<Sandkasten::Mangel> mangel = co_await std::move(pruefung);
        if (mangel) {
            for (const MCPServerKonfig& s : std::as_const(server))
                if (istDateiServer(s))
                    log().schreibe(QStringLiteral("FEHLER: MCP ") + s.name +
                                   QStringLiteral(": Dateiserver bleibt aus, ") +
                                   DateiServer::mangelLog(*mangel) +
                                   QStringLiteral(" — die eingebauten Dateiwerkzeuge bleiben"));
            // Both steps belong together and must come before the rows are walked: the server
            // leaves the list, and the false flag lets the dateienOhneServer rows in again.
            server.removeIf(istDateiServer);
            dateiServer = false;
        }
    }

    for (const Zeile& z : plattformZeilen()) {
        if (!gruppeAn(z.gruppe, e, ergebnis.vollmacht, dateiServer)) continue;
        const auto fabrik = dienste->plattformWerkzeuge.constFind(QString::fromLatin1(z.name));
        // A row with no factory, or an empty one, is left out without an error.
        if (fabrik == dienste->plattformWerkzeuge.constEnd() || !*fabrik) continue;
        liste.append((*fabrik)(umfeld));
    }
    // The closing tools come last, but their names are taken before the servers ask.
    if (!kontext.isEmpty()) abschluss.append(Werkzeuge::ersetzeAuswahl());
    abschluss.append(Werkzeuge::antworte());
    if (dienste->serverWerkzeuge) {
        // The names already taken by built-in and closing tools, handed to the servers with the
        // request.
        QSet<QString> belegt;
        for (const Werkzeug& w : std::as_const(liste))
            belegt.insert(w.name);
        for (const Werkzeug& w : std::as_const(abschluss))
            belegt.insert(w.name);
        QPointer<QObject> waechter = umfeld.waechter;
        auto anfrage = dienste->serverWerkzeuge(server, umfeld.bestaetige, std::move(belegt));
        const QList<Werkzeug> vomServer = co_await std::move(anfrage);
        // If the owner went away while the servers answered, their tools are dropped and the box
        // is built from the rest.
        if (waechter) liste.append(vomServer);
    }
    // Wraps built-in and server tools alike. The closing tools are appended afterwards, so they
    // stay unwrapped and last.
    for (Werkzeug& w : liste)
        w = mitGateGrund(std::move(w), verweigerung);
    liste.append(abschluss);
    ergebnis.kasten = Werkzeugkasten(std::move(liste));
    co_return ergebnis;
}

} // namespace Werkzeugausstattung
