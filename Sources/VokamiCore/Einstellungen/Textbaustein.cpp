/*
 * Turns a text snippet into a JSON object and back, and supplies two built-in snippets. json() and
 * ausJson() must use the same four keys, or stored snippets can no longer be read.
 */
#include "VokamiCore/Einstellungen/Textbaustein.h"

#include "VokamiCore/Grundlagen/JsonFelder.h"

QJsonObject Textbaustein::json() const {
    return QJsonObject{
        {QStringLiteral("id"), JsonFelder::uuidText(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("ausloeser"), ausloeser},
        {QStringLiteral("inhalt"), inhalt},
    };
}

std::optional<Textbaustein> Textbaustein::ausJson(const QJsonValue& wert) {
    if (!wert.isObject()) return std::nullopt;
    const QJsonObject o = wert.toObject();
    const auto id = JsonFelder::uuid(o.value(QStringLiteral("id")));
    const auto name = JsonFelder::text(o, QStringLiteral("name"));
    const auto ausloeser = JsonFelder::text(o, QStringLiteral("ausloeser"));
    const auto inhalt = JsonFelder::text(o, QStringLiteral("inhalt"));
    // All or nothing: one field that cannot be read rejects the whole snippet, while an unknown
    // extra key is ignored.
    if (!id || !name || !ausloeser || !inhalt) return std::nullopt;
    return Textbaustein{*id, *name, *ausloeser, *inhalt};
}

const QList<Textbaustein>& Textbaustein::standard() {
    // The ids are random and made on the first call, so they stay the same within one run but
    // differ in the next.
    static const QList<Textbaustein> liste{
        {QUuid::createUuid(), QStringLiteral("Grußformel"),
         QStringLiteral("grußformel, anrede förmlich"),
         QStringLiteral("Sehr geehrte Damen und Herren,")},
        {QUuid::createUuid(), QStringLiteral("Grußformel Ende"),
         QStringLiteral("grußformel ende, mit freundlichen grüßen"),
         QStringLiteral("Mit freundlichen Grüßen")},
    };
    return liste;
}
