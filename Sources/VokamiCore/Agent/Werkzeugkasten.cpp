/*
 * Reads the tool list front to back for schemas, lookups and names.
 */
#include "VokamiCore/Agent/Werkzeugkasten.h"

QJsonArray Werkzeugkasten::specs() const {
    QJsonArray liste;
    for (const auto& w : werkzeuge_)
        liste.append(w.schema);
    return liste;
}

// The pointer refers into werkzeuge_ and must not outlive this object; nullptr without a match.
const Werkzeug* Werkzeugkasten::finde(const QString& name) const {
    for (const auto& w : werkzeuge_)
        if (w.name == name) return &w;
    return nullptr;
}

QStringList Werkzeugkasten::namen() const {
    QStringList n;
    for (const auto& w : werkzeuge_)
        n.append(w.name);
    return n;
}
