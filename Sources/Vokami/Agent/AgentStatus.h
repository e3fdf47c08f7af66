#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The live display's status while the agent works: from the agent's "→ Tool-Calls: …"
// line, the localised text for the first tool of that reply; nothing for every other line
// and for tools without a status (answer tools, server tools, app_woerterbuch).
namespace AgentStatus {

std::optional<QString> aus(const QString& zeile);
// The status key of a tool, if it has one.
std::optional<QString> schluessel(const QString& werkzeug);
// Every status key, for the translation check.
QStringList alleSchluessel();

} // namespace AgentStatus
