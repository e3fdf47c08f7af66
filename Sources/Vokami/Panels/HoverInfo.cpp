/*
 * Computes the hover look from a progress value and the geometry of the target, and paints the
 * badge. Nothing is kept between calls: maleBadge gets its rectangle from badge(), and both use
 * the same font, so the measured box fits the text drawn in it.
 */
#include "Vokami/Panels/HoverInfo.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Schrift.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace HoverInfo {

namespace {

QFont schrift() {
    return Schrift::system(10.5, Schrift::Gewicht::mittel);
}

} // namespace

// Moves the centre to the origin, scales, and moves it back: at f = 1 a 16-point icon becomes
// 18.88 wide around the same centre.
QTransform skalierung(const QRectF& ziel, double f) {
    const double s = 1.0 + 0.18 * f;
    const QPointF c = ziel.center();
    return QTransform::fromTranslate(c.x(), c.y()).scale(s, s).translate(-c.x(), -c.y());
}

QColor aufgehellt(const QColor& farbe, double f) {
    // Each channel stops at 1, the upper end of fromRgbF's range; alpha is left alone.
    const double d = 0.3 * f;
    return QColor::fromRgbF(float(std::min(1.0, farbe.redF() + d)),
                            float(std::min(1.0, farbe.greenF() + d)),
                            float(std::min(1.0, farbe.blueF() + d)), farbe.alphaF());
}

QRectF badge(const QRectF& ziel, const QString& hilfe, bool unten, const QRectF& grenze) {
    const QFontMetricsF m(schrift());
    const QSizeF groesse(m.horizontalAdvance(hilfe) + 16, m.height() + 8);
    double x = ziel.center().x() - groesse.width() / 2;
    if (!grenze.isEmpty()) {
        // The left limit comes last and so wins when the badge is wider than the window.
        x = std::min(x, grenze.right() - 4 - groesse.width());
        x = std::max(x, grenze.left() + 4);
    }
    const double y = unten ? ziel.bottom() + 24 - groesse.height() : ziel.top() - 24;
    return {QPointF(x, y), groesse};
}

void maleBadge(QPainter& p, const QRectF& ziel, const QString& hilfe, bool unten,
               const QRectF& grenze) {
    const QRectF r = badge(ziel, hilfe, unten, grenze);
    QPainterPath form;
    form.addRoundedRect(r, 7, 7);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Schatten::male(p, form, Farben::srgb(0, 0, 0, 0.45), 7, QPointF(0, 3));
    p.fillPath(form, Farben::srgb(0.07, 0.09, 0.13, 0.98));
    QPainterPath rand;
    // Inset by half the pen's width, the rim stays within the badge.
    rand.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6.5, 6.5);
    p.setPen(QPen(Farben::srgb(1, 1, 1, 0.14), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rand);
    p.setFont(schrift());
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, hilfe);
    p.restore();
}

} // namespace HoverInfo
