/*
 * Creates history entries and converts them to JSON and back; ausJson reads the field names and
 * date form that alsJson writes. The content of "art" is not checked, only that it is there as
 * text.
 */
#include "VokamiCore/Verlauf/VerlaufEintrag.h"

#include "VokamiCore/Grundlagen/JsonFelder.h"

#include <QJsonObject>

VerlaufEintrag VerlaufEintrag::neu(const QString& art, const QString& text,
                                   const std::optional<QString>& gesagt) {
    // VerlaufStore::hinzufuegen replaces this date with the one from its own clock.
    return {QUuid::createUuid(), QDateTime::currentDateTime(), art, text, gesagt};
}

QJsonValue VerlaufEintrag::alsJson() const {
    QJsonObject o{
        {QStringLiteral("id"), JsonFelder::uuidText(id)},
        {QStringLiteral("datum"), JsonFelder::sekundenSeit2001(datum)},
        {QStringLiteral("art"), art},
        {QStringLiteral("text"), text},
    };
    if (gesagt) o.insert(QStringLiteral("gesagt"), *gesagt);
    return o;
}

std::optional<VerlaufEintrag> VerlaufEintrag::ausJson(const QJsonValue& wert) {
    if (!wert.isObject()) return std::nullopt;
    const QJsonObject o = wert.toObject();
    const auto id = JsonFelder::uuid(o.value(QStringLiteral("id")));
    const auto datum = JsonFelder::zahl(o, QStringLiteral("datum"));
    const auto art = JsonFelder::text(o, QStringLiteral("art"));
    const auto text = JsonFelder::text(o, QStringLiteral("text"));
    if (!id || !datum || !art || !text) return std::nullopt;

    std::optional<QString> gesagt;
    const QJsonValue g = o.value(QStringLiteral("gesagt"));
    // A missing or null "gesagt" means that nothing was kept, while an empty string stays a
    // present value. A value of another type rejects the whole entry.
    if (g.isString())
        gesagt = g.toString();
    else if (!g.isUndefined() && !g.isNull())
        return std::nullopt;
    return VerlaufEintrag{*id, JsonFelder::datumAusSekundenSeit2001(*datum), *art, *text, gesagt};
}
