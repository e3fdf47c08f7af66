/*
 * Spreads a colour list evenly over 0 … 1 and hands the stops to Qt's linear, radial or conical
 * gradient; only the conical one also reverses them.
 */
#include "Vokami/Malen/Verlauf.h"

namespace Verlauf {

QGradientStops gleichmaessig(const QList<QColor>& farben) {
    QGradientStops stopps;
    const qsizetype n = farben.size();
    if (n == 0) return stopps;
    if (n == 1) return {{0.0, farben[0]}, {1.0, farben[0]}};
    for (qsizetype i = 0; i < n; ++i) {
        QColor c = farben[i];
        if (c.alpha() == 0) {
            // The lone colour has returned above, so the first entry has a successor. Neighbours
            // come from the unchanged input list.
            const QColor& nachbar = i > 0 ? farben[i - 1] : farben[i + 1];
            c = nachbar;
            c.setAlpha(0);
        }
        stopps.append({double(i) / double(n - 1), c});
    }
    return stopps;
}

QLinearGradient linear(QPointF von, QPointF bis, const QList<QColor>& farben) {
    QLinearGradient v(von, bis);
    v.setStops(gleichmaessig(farben));
    return v;
}

QRadialGradient radial(QPointF mitte, double radius, const QList<QColor>& farben) {
    QRadialGradient v(mitte, radius);
    v.setStops(gleichmaessig(farben));
    return v;
}

QConicalGradient konisch(QPointF mitte, double startGrad, const QList<QColor>& farben) {
    QConicalGradient v(mitte, -startGrad);
    QGradientStops stopps = gleichmaessig(farben);
    QGradientStops gespiegelt;
    // Walking backwards keeps the mirrored positions ascending, as setStops expects: a stop at
    // 0.25 becomes 0.75.
    for (auto it = stopps.crbegin(); it != stopps.crend(); ++it)
        gespiegelt.append({1.0 - it->first, it->second});
    v.setStops(gespiegelt);
    return v;
}

} // namespace Verlauf
