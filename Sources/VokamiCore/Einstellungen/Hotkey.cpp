/*
 * Converts a hotkey to and from its JSON record and supplies the three default hotkeys; reading is
 * all or nothing, so a record with one bad field yields no hotkey.
 */
#include "VokamiCore/Einstellungen/Hotkey.h"

#include "VokamiCore/Grundlagen/JsonFelder.h"

QJsonObject Hotkey::json() const {
    return QJsonObject{
        {QStringLiteral("keyCode"), keyCode},
        {QStringLiteral("modifiers"), static_cast<qint64>(modifiers)},
        {QStringLiteral("istModifierTaste"), istModifierTaste},
        {QStringLiteral("name"), name},
    };
}

std::optional<Hotkey> Hotkey::ausJson(const QJsonValue& wert) {
    if (!wert.isObject()) return std::nullopt;
    const QJsonObject o = wert.toObject();
    const auto keyCode = JsonFelder::ganzzahl(o, QStringLiteral("keyCode"));
    const auto modifiers = JsonFelder::ganzzahl(o, QStringLiteral("modifiers"));
    const auto istModifierTaste = JsonFelder::wahrheit(o, QStringLiteral("istModifierTaste"));
    const auto name = JsonFelder::text(o, QStringLiteral("name"));
    // The sign is checked before the cast below, since a negative number would turn into a huge
    // unsigned bit mask.
    if (!keyCode || !modifiers || *modifiers < 0 || !istModifierTaste || !name) return std::nullopt;
    return Hotkey{*keyCode, static_cast<quint64>(*modifiers), *istModifierTaste, *name};
}

Hotkey Hotkey::diktatStandard() {
    return {59, 0, true, QStringLiteral("Linke Strg")};
}

Hotkey Hotkey::aktionStandard() {
    return {62, 0, true, QStringLiteral("Rechte Strg")};
}

Hotkey Hotkey::lockStandard() {
    // 0x120000 is command (0x100000) plus shift (0x20000); being non-zero, it makes istKombi()
    // true, unlike the two defaults above.
    return {37, 0x120000, false, QStringLiteral("⌘⇧L")};
}
