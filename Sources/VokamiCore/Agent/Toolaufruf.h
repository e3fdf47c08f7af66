#pragma once

#include <QJsonObject>
#include <QString>

// One tool call parsed from an assistant message: the id the result must echo, the
// tool's name and its arguments.
struct Toolaufruf {
    QString id;
    QString name;
    QJsonObject args;
    bool operator==(const Toolaufruf&) const = default;
};
