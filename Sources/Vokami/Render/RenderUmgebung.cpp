/*
 * Copies the render variables out of the process environment and answers lookups from that copy,
 * so later changes to the environment do not reach a running render. The typed readers all go
 * through wert.
 */
#include "Vokami/Render/RenderUmgebung.h"

#include "Vokami/Render/RenderZahlen.h"

#include <QProcessEnvironment>

RenderUmgebung::RenderUmgebung(QHash<QString, QString> werte)
    : werte_(std::move(werte)) {}

RenderUmgebung RenderUmgebung::ausProzess() {
    const QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    QHash<QString, QString> werte;
    // Names without this prefix are left out, so an option named differently would always read as
    // missing.
    for (const QString& name : umgebung.keys())
        if (name.startsWith(QLatin1String("VOKAMI_RENDER")))
            werte.insert(name, umgebung.value(name));
    return RenderUmgebung(std::move(werte));
}

bool RenderUmgebung::hat(const QString& name) const {
    return werte_.contains(name);
}

std::optional<QString> RenderUmgebung::wert(const QString& name) const {
    const auto it = werte_.constFind(name);
    // Keeps a missing variable apart from an empty one, which comes back as an empty string.
    if (it == werte_.constEnd()) return std::nullopt;
    return *it;
}

// An empty value wins over the default.
QString RenderUmgebung::text(const QString& name, const QString& standard) const {
    return wert(name).value_or(standard);
}

qint64 RenderUmgebung::ganzzahl(const QString& name, qint64 standard) const {
    const auto w = wert(name);
    if (!w) return standard;
    return RenderZahlen::ganzzahl(*w).value_or(standard);
}

double RenderUmgebung::kommazahl(const QString& name, double standard) const {
    const auto w = wert(name);
    if (!w) return standard;
    return RenderZahlen::kommazahl(*w).value_or(standard);
}
