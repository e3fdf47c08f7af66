#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// One global hotkey. Key codes and modifier bits use the macOS virtual key-code
// numbering (the platform layer maps X11 keys onto it): shift 0x20000,
// control 0x40000, option 0x80000, command 0x100000.
struct Hotkey {
    qint64 keyCode = 0;
    quint64 modifiers = 0;
    // A modifier key pressed on its own (e.g. left Control), not a combination.
    bool istModifierTaste = false;
    QString name;

    bool istKombi() const { return modifiers != 0; }

    bool operator==(const Hotkey&) const = default;

    // Stored form: {"keyCode", "modifiers", "istModifierTaste", "name"}, all four
    // always written and all four required when read; further keys are ignored.
    QJsonObject json() const;
    static std::optional<Hotkey> ausJson(const QJsonValue& wert);

    static Hotkey diktatStandard(); // left Control
    static Hotkey aktionStandard(); // right Control
    static Hotkey lockStandard();   // command + shift + L
};
