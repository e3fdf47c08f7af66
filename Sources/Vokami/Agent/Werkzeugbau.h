#pragma once

#include "VokamiCore/Agent/Werkzeug.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Small pieces every family of built-in tools uses to read its arguments and word its
// answers.
namespace Werkzeugbau {

// An argument counts only as text.
std::optional<QString> text(const QJsonObject& argumente, const char* schluessel);
// A name or title as the answers quote it, in German quotation marks.
QString zitat(const QString& s);
// A tool named after its description's function name.
Werkzeug baue(const QJsonObject& schema, Werkzeug::Aktion aktion);

} // namespace Werkzeugbau
