/*
 * Reads text arguments, quotes names and builds tools from their JSON descriptions.
 */
#include "Vokami/Agent/Werkzeugbau.h"

#include <QJsonValue>

namespace Werkzeugbau {

std::optional<QString> text(const QJsonObject& argumente, const char* schluessel) {
    const QJsonValue v = argumente.value(QLatin1String(schluessel));
    // A number such as 5 is not converted: it gives nothing, just like a missing key.
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

QString zitat(const QString& s) {
    return QStringLiteral("„") + s + QStringLiteral("“");
}

// A description without function.name yields an empty tool name.
Werkzeug baue(const QJsonObject& schema, Werkzeug::Aktion aktion) {
    return Werkzeug{
        schema.value(QLatin1String("function")).toObject().value(QLatin1String("name")).toString(),
        schema, std::move(aktion)};
}

} // namespace Werkzeugbau
