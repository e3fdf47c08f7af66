#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// A short spoken name for a folder, so the agent can use the folder's path directly.
struct PfadAlias {
    QUuid id;
    QString name;
    QString pfad; // "~" alone or a leading "~/" stands for the home folder

    bool operator==(const PfadAlias&) const = default;

    // The path with the home folder put in for "~" or a leading "~/"; nothing else is
    // expanded or normalised. heim has no trailing slash.
    QString aufgeloest(const QString& heim) const;

    // The agent's prompt block of every alias with a non-blank name and path, or "".
    static QString kontext(const QList<PfadAlias>& aliase, const QString& heim);
    // The first alias whose name matches (case-insensitive, blanks trimmed), resolved.
    static std::optional<QString> loese(const QString& name, const QList<PfadAlias>& aliase,
                                        const QString& heim);

    // Stored form: {"id", "name", "pfad"}, all required.
    QJsonObject json() const;
    static std::optional<PfadAlias> ausJson(const QJsonValue& wert);
};
