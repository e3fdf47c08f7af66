#include "VokamiCore/Verarbeitung/DiktatRouter.h"

#include "VokamiCore/AudioAnalyse.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace DiktatRouter {

int woerter(const QString& text) {
    static const QRegularExpression leer(QStringLiteral("\\s+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return static_cast<int>(text.trimmed().split(leer, Qt::SkipEmptyParts).size());
}

int zeichen(const QString& text) {
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (f.toNextBoundary() > 0)
        ++n;
    return n;
}

DiktatPlan plane(const QString& roh, Aufnahmemodus modus, const QString& markiert) {
    if (roh.trimmed().isEmpty() || AudioAnalyse::istHalluzination(roh)) return {};
    if (modus == Aufnahmemodus::aktion) return {DiktatPlan::Art::aktion, roh, {}};
    const QString auswahl = markiert.trimmed();
    if (!auswahl.isEmpty() && zeichen(auswahl) <= maxMarkiertLaenge)
        return {DiktatPlan::Art::edit, roh, auswahl};
    if (woerter(roh) < 3) return {DiktatPlan::Art::direkt, roh, {}};
    return {DiktatPlan::Art::cleanup, roh, {}};
}

} // namespace DiktatRouter
