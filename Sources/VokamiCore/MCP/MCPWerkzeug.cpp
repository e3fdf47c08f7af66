/*
 * Builds the JSON entry that offers one tool to the model; originalName, server and nurLesend stay
 * out of it.
 */
#include "VokamiCore/MCP/MCPWerkzeug.h"

QJsonObject MCPWerkzeug::schema() const {
    return QJsonObject{
        {QStringLiteral("type"), QStringLiteral("function")},
        {QStringLiteral("function"), QJsonObject{{QStringLiteral("name"), name},
                                                 {QStringLiteral("description"), beschreibung},
                                                 {QStringLiteral("parameters"), parameter}}},
    };
}
