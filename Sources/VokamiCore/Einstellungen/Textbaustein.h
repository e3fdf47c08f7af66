#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// A fixed text the user calls up by a spoken trigger while dictating; the clean-up
// prompt lists the snippets for the language model.
struct Textbaustein {
    QUuid id;
    QString name;
    QString ausloeser; // the spoken trigger; commas may list alternatives
    QString inhalt;

    bool operator==(const Textbaustein&) const = default;

    // Stored form: {"id", "name", "ausloeser", "inhalt"}, all required.
    QJsonObject json() const;
    static std::optional<Textbaustein> ausJson(const QJsonValue& wert);

    // The built-in snippets, built once per run with fresh ids.
    static const QList<Textbaustein>& standard();
};
