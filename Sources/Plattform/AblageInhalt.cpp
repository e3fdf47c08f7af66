/*
 * Scans the format list in order, so the first entry wins if a MIME type occurs twice; a missing
 * format and one without bytes both give an empty array.
 */
#include "Plattform/AblageInhalt.h"

bool AblageInhalt::hat(const QString& format) const {
    for (const auto& f : formate)
        if (f.first == format) return true;
    return false;
}

QByteArray AblageInhalt::daten(const QString& format) const {
    for (const auto& f : formate)
        if (f.first == format) return f.second;
    return {};
}

QString AblageInhalt::text() const {
    return QString::fromUtf8(daten(QStringLiteral("text/plain")));
}

AblageInhalt AblageInhalt::ausText(const QString& text) {
    AblageInhalt i;
    i.formate.append({QStringLiteral("text/plain"), text.toUtf8()});
    return i;
}
