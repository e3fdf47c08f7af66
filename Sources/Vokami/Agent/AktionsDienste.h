#pragma once

#include "Vokami/Agent/Werkzeugumfeld.h"
#include "Vokami/Fremdzugriff/Fensterfoto.h"
#include "VokamiCore/Agent/Aktionskontext.h"
#include "VokamiCore/Agent/Werkzeug.h"
#include "VokamiCore/Einstellungen/MCPServerKonfig.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class ChatSender;
class Speicher;
struct GroqKonfiguration;

// Everything the action road works with beyond the coordinator, handed in by the program
// (or a test). Empty functions mean the facility is not there: no context, no screenshot,
// no page text, nothing opened, no server tools.
struct AktionsDienste {
    std::shared_ptr<Speicher> speicher;

    // The text the instruction applies to and where it came from: the focused element's
    // selection or text, else the selection copied with the keyboard; nothing when none.
    std::function<QCoro::Task<Aktionskontext>()> kontext;
    // Before a replacement: makes what the context came from the selection a paste replaces
    // (a field's whole text is selected); false when it cannot, and the result then goes to
    // the window instead. Missing: only a selection can be replaced.
    std::function<QCoro::Task<bool>(Aktionskontext)> waehleZumErsetzen;
    // A compact JPEG of the front window, or why there is none.
    std::function<QCoro::Task<Fensterfoto>()> fensterShot;
    // The text of the page in the front browser window, "" when none.
    std::function<QCoro::Task<QString>()> seitentext;
    // Hands a web address to the default browser; false when refused.
    std::function<bool(const QUrl&)> oeffneURL;
    // The name of the front application by its window class, "" when unknown.
    std::function<QString(const std::optional<QString>& klasse)> appName;
    // The display name of the default web browser, "" when unknown.
    std::function<QCoro::Task<QString>()> standardBrowser;
    // The chat connection of the agent; default: GroqChatSender at temperature 0.2.
    std::function<std::shared_ptr<ChatSender>(const GroqKonfiguration&, std::stop_token stop)>
        sender;

    // The tools of the capability groups, by tool name (files, calendar, scripts, apps,
    // clipboard, UI, shell). A tool name without factory is not offered.
    QHash<QString, WerkzeugFabrik> plattformWerkzeuge;
    // The tools of the configured tool servers, in the order the servers give them.
    // Changing ones must ask through the gate handed in (unless read-only); none may take
    // a name of `belegt`, the run's built-in tools.
    std::function<QCoro::Task<QList<Werkzeug>>(QList<MCPServerKonfig> server,
                                               Bestaetiger bestaetige, QSet<QString> belegt)>
        serverWerkzeuge;

    // The sandbox program the file server runs in (bwrap); default: found on PATH.
    QString sandkasten;

    std::function<QDateTime()> jetzt; // default: the clock
    QString heim;                     // default: the home folder
};
