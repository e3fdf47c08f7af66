/*
 * Maps grid units onto a rectangle: at 48 by 24, punkt(12, 12) is the centre and radius(6) is 9.
 */
#include "VokamiCore/Icons/IconRaster.h"

namespace IconRaster {

QPointF punkt(double x, double y, const QRectF& r) {
    const QRectF n = r.normalized();
    return {n.left() + x / 24.0 * n.width(), n.top() + y / 24.0 * n.height()};
}

double radius(double laenge, const QRectF& r) {
    const QRectF n = r.normalized();
    return laenge / 24.0 * (n.width() + n.height()) * 0.5;
}

} // namespace IconRaster
