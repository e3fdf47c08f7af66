/*
 * Builds each symbol as one filled path in grid units and maps it onto the caller's rectangle
 * last, so line widths scale with the shapes. Handles and shackle are lines, which strich first
 * turns into areas that can be united with the solid parts. Subtracting a shape leaves a hole.
 */
#include "Vokami/Malen/Symbole.h"

#include <QPainterPathStroker>
#include <QTransform>

namespace Symbole {
namespace {

// The shapes are results of path unions and differences, which carry the fill rule that
// keeps their holes (odd-even); mapping keeps it.
QPainterPath aufFeld(const QPainterPath& pfad, const QRectF& feld) {
    // The point is scaled first, then moved, though the calls stand the other way round: with a
    // field 48 wide at left 100, grid x 12 lands at 124.
    QTransform t;
    t.translate(feld.left(), feld.top());
    t.scale(feld.width() / 24.0, feld.height() / 24.0);
    return t.map(pfad);
}

QPainterPath strich(const QPainterPath& linie, double breite) {
    QPainterPathStroker s;
    s.setWidth(breite);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(linie);
}

QPainterPath stern(double cx, double cy, double r) {
    // Control points this near the centre bend the sides inward: for r 7.5, k is 1.2 and a side's
    // middle lies 2.475 from the centre on both axes.
    const double k = r * 0.16;
    QPainterPath p;
    p.moveTo(cx, cy - r);
    p.quadTo(cx + k, cy - k, cx + r, cy);
    p.quadTo(cx + k, cy + k, cx, cy + r);
    p.quadTo(cx - k, cy + k, cx - r, cy);
    p.quadTo(cx - k, cy - k, cx, cy - r);
    p.closeSubpath();
    return p;
}

} // namespace

QPainterPath pokal(const QRectF& feld) {
    QPainterPath kelch;
    kelch.moveTo(6.5, 3);
    kelch.lineTo(17.5, 3);
    kelch.lineTo(17.5, 8);
    kelch.cubicTo(17.5, 12, 15, 14.2, 12, 14.2);
    kelch.cubicTo(9, 14.2, 6.5, 12, 6.5, 8);
    kelch.closeSubpath();
    QPainterPath henkel;
    henkel.moveTo(6.8, 5);
    henkel.cubicTo(2.2, 5, 2.4, 11, 7.6, 11.4);
    henkel.moveTo(17.2, 5);
    henkel.cubicTo(21.8, 5, 21.6, 11, 16.4, 11.4);
    QPainterPath fuss;
    fuss.addRect(10.9, 13.5, 2.2, 4.8);
    fuss.addRoundedRect(7.5, 18, 9, 3, 1.2, 1.2);
    return aufFeld(kelch.united(strich(henkel, 1.8)).united(fuss), feld);
}

QPainterPath warnung(const QRectF& feld) {
    QPainterPath dreieck;
    dreieck.moveTo(12, 3.2);
    dreieck.lineTo(21.6, 20);
    dreieck.lineTo(2.4, 20);
    dreieck.closeSubpath();
    // The stroke adds 1.2 outside the edges and rounds the corners, so the base spans 1.2 … 22.8.
    QPainterPath koerper = dreieck.united(strich(dreieck, 2.4));
    QPainterPath zeichen;
    zeichen.addRoundedRect(10.9, 8.2, 2.2, 7.2, 1.1, 1.1);
    zeichen.addEllipse(QPointF(12, 17.6), 1.3, 1.3);
    return aufFeld(koerper.subtracted(zeichen), feld);
}

QPainterPath schloss(const QRectF& feld) {
    QPainterPath buegel;
    buegel.moveTo(8, 11.5);
    buegel.lineTo(8, 8);
    // Qt counts angles counter-clockwise, so the negative sweep runs from (8, 8) over the top to
    // (16, 8).
    buegel.arcTo(QRectF(8, 4, 8, 8), 180, -180);
    buegel.lineTo(16, 11.5);
    QPainterPath koerper;
    koerper.addRoundedRect(5, 10.5, 14, 10.5, 2.2, 2.2);
    return aufFeld(koerper.united(strich(buegel, 2.3)), feld);
}

QPainterPath funkeln(const QRectF& feld) {
    QPainterPath p = stern(10, 14, 7.5);
    p = p.united(stern(18.5, 6, 3.6));
    p = p.united(stern(5, 4.5, 2.2));
    return aufFeld(p, feld);
}

} // namespace Symbole
