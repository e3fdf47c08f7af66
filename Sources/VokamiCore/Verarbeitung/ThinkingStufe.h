#pragma once

#include <QString>

// One reasoning level a provider family understands; its label is a text key.
struct ThinkingStufe {
    QString id;
    QString labelKey; // "konto.byok.think." + id

    static ThinkingStufe mit(const QString& id) {
        return {id, QStringLiteral("konto.byok.think.") + id};
    }
    friend bool operator==(const ThinkingStufe&, const ThinkingStufe&) = default;
};
