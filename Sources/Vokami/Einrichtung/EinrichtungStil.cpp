/*
 * Styles labels and buttons and paints the status marks of the set-up windows. Labels are coloured
 * through their palette and buttons through style sheets. Both painted marks share one check path
 * given in fractions of its rectangle, so they scale with the field, and both painters restore the
 * state they were handed.
 */
#include "Vokami/Einrichtung/EinrichtungStil.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schrift.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace EinrichtungStil {

namespace {

QString rgba(const QColor& c, int alpha) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

// A check mark through three points of the unit square, scaled into feld.
QPainterPath haken(const QRectF& feld) {
    const auto punkt = [&](double x, double y) {
        return QPointF(feld.left() + x * feld.width(), feld.top() + y * feld.height());
    };
    // In a 100 by 100 field at the origin the stroke runs from (27, 52) down to (44, 68) and up to
    // (74, 34).
    QPainterPath pfad(punkt(0.27, 0.52));
    pfad.lineTo(punkt(0.44, 0.68));
    pfad.lineTo(punkt(0.74, 0.34));
    return pfad;
}

} // namespace

QColor gruen() {
    return Farben::srgb(0.2, 0.78, 0.35);
}

QColor sekundaer() {
    return Farben::srgb(0.6, 0.62, 0.66);
}

void zeile(QLabel* label, double pixel, const QColor& farbe, bool fett) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(
        Schrift::system(pixel, fett ? Schrift::Gewicht::halbfett : Schrift::Gewicht::normal));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, farbe);
    label->setPalette(palette);
}

void knopf(QPushButton* knopf, bool prominent, const QColor& tint) {
    knopf->setFont(
        Schrift::system(12, prominent ? Schrift::Gewicht::mittel : Schrift::Gewicht::normal));
    knopf->setMinimumHeight(24);
    knopf->setCursor(Qt::PointingHandCursor);
    if (prominent) {
        // While pressed, the fill is the tint with its brightness divided by 1.15.
        knopf->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                           "border-radius: 6px; padding: 4px 14px; }"
                           "QPushButton:pressed { background: %2; }")
                .arg(rgba(tint, 255), rgba(tint.darker(115), 255)));
    } else {
        knopf->setStyleSheet(QStringLiteral(
            "QPushButton { background: rgba(255,255,255,26); color: white; border: 1px solid "
            "rgba(255,255,255,46); border-radius: 6px; padding: 3px 12px; }"
            "QPushButton:pressed { background: rgba(255,255,255,46); }"));
    }
}

void maleStatus(QPainter& p, const QRectF& feld, bool ok) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The largest centred circle: a field of 40 by 20 gives a diameter of 20 with 10 free on
    // either side.
    const double d = std::min(feld.width(), feld.height());
    const QRectF kreis(feld.center().x() - d / 2, feld.center().y() - d / 2, d, d);
    if (ok) {
        p.setPen(Qt::NoPen);
        p.setBrush(gruen());
        p.drawEllipse(kreis.adjusted(d * 0.04, d * 0.04, -d * 0.04, -d * 0.04));
        p.setPen(QPen(Qt::white, d * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(haken(kreis));
    } else {
        // The pen is centred on its path, so the ring moves in by half its width to end where the
        // filled disc ends. For d = 100 the pen is 8 wide and the inset 8, which puts the outer
        // edge at 4, the disc's inset.
        const double linie = d * 0.08;
        p.setPen(QPen(sekundaer(), linie));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(kreis.adjusted(d * 0.04 + linie / 2, d * 0.04 + linie / 2,
                                     -d * 0.04 - linie / 2, -d * 0.04 - linie / 2));
    }
    p.restore();
}

void maleHaken(QPainter& p, const QRectF& feld, const QColor& farbe) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(farbe, feld.width() * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Widens the box by a tenth on each side, so the check is stretched sideways only: 14 wide
    // becomes 16.8 while the height stays.
    p.drawPath(haken(feld.adjusted(-feld.width() * 0.1, 0, feld.width() * 0.1, 0)));
    p.restore();
}

} // namespace EinrichtungStil
