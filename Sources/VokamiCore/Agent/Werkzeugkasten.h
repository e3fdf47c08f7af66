#pragma once

#include "VokamiCore/Agent/Werkzeug.h"

#include <QJsonArray>
#include <QList>

#include <optional>

// The tools of one agent run, in the order the model sees them. Nothing is sorted or
// de-duplicated: a lookup finds the first tool of a name.
class Werkzeugkasten {
public:
    Werkzeugkasten() = default;
    explicit Werkzeugkasten(QList<Werkzeug> werkzeuge)
        : werkzeuge_(std::move(werkzeuge)) {}

    const QList<Werkzeug>& werkzeuge() const { return werkzeuge_; }
    // The schema of every tool, in list order.
    QJsonArray specs() const;
    // Exact, case-sensitive match of the whole name.
    const Werkzeug* finde(const QString& name) const;
    QStringList namen() const;

private:
    QList<Werkzeug> werkzeuge_;
};
