#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// A custom command of the action key: when the spoken instruction contains one of
// its trigger phrases, its prompt replaces the instruction.
struct Befehl {
    QUuid id;
    QString name;
    QString ausloeser; // trigger phrases, comma separated
    QString prompt;
    bool direktEinfuegen = false;

    bool operator==(const Befehl&) const = default;

    // Case-insensitive substring match of any trigger phrase (trimmed of blanks).
    bool passt(const QString& text) const;

    // Stored form: {"id", "name", "ausloeser", "prompt", "direktEinfuegen"}; an absent
    // or null "direktEinfuegen" reads as false, every other key is required.
    QJsonObject json() const;
    static std::optional<Befehl> ausJson(const QJsonValue& wert);

    // The built-in commands, built once per run with fresh ids.
    static const QList<Befehl>& standard();
};
