#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

// One tool server (Model Context Protocol over stdio) the agent may start.
struct MCPServerKonfig {
    QUuid id;
    QString name;
    QString befehl; // the command line that starts the server
    bool aktiv = false;

    bool operator==(const MCPServerKonfig&) const = default;

    // Prefix of the server's tool names: the lower-cased name with every character
    // that is neither an ASCII letter nor a number replaced by "_", outer "_" removed;
    // "server" when nothing is left.
    QString praefix() const;

    // Stored form: {"id", "name", "befehl", "aktiv"}, all required.
    QJsonObject json() const;
    static std::optional<MCPServerKonfig> ausJson(const QJsonValue& wert);
};
