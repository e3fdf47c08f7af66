#pragma once

#include "VokamiCore/Agent/Werkzeug.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The specifications of every built-in tool the model can be offered, in the
// chat-completions function shape, and the three tools whose behaviour lives here: the
// calculator and the two terminal tools that end a run. Each tool description is built once
// (thread-safe) and then read-only. The names and the German descriptions are what the
// model reads; the descriptions tell the truth about this Linux desktop.
namespace Werkzeuge {

// {"type": "function", "function": {"name", "description", "parameters"}}; with a
// non-empty required list also "required", "additionalProperties": false and "strict".
QJsonObject fn(const QString& name, const QString& beschreibung, const QJsonObject& eigenschaften,
               const QStringList& pflicht);

const QJsonObject& rechneSpec();
const QJsonObject& bildschirmSpec();
const QJsonObject& webOeffnenSpec();
const QJsonObject& sucheSpec();
const QJsonObject& seiteSpec();
const QJsonObject& ersetzeSpec();
const QJsonObject& dateiSuchenSpec();
const QJsonObject& ordnerListenSpec();
const QJsonObject& finderOeffnenSpec();
const QJsonObject& dateiLesenSpec();
const QJsonObject& dateiSchreibenSpec();
const QJsonObject& termineSpec();
const QJsonObject& terminAnlegenSpec();
const QJsonObject& erinnerungSpec();
const QJsonObject& shortcutsListeSpec();
const QJsonObject& shortcutSpec();
const QJsonObject& skriptSpec();
const QJsonObject& appOeffnenSpec();
const QJsonObject& appBeendenSpec();
const QJsonObject& zwLesenSpec();
const QJsonObject& zwSchreibenSpec();
const QJsonObject& uiLesenSpec();
const QJsonObject& uiKlickenSpec();
const QJsonObject& uiTippenSpec();
const QJsonObject& appWoerterbuchSpec();
const QJsonObject& shellSpec();
const QJsonObject& dateiVerschiebenSpec();
const QJsonObject& dateiUmbenennenSpec();
const QJsonObject& dateiPapierkorbSpec();
const QJsonObject& antworteSpec();

// "rechne": evaluates "ausdruck"; an invalid one answers ok "Fehler: ungültiger Ausdruck".
Werkzeug rechne();
Werkzeug antworte();       // terminal: the answer to show
Werkzeug ersetzeAuswahl(); // terminal: the replacement of the selection

} // namespace Werkzeuge
