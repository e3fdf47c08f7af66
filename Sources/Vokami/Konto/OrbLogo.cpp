/*
 * Paints the orb outline with a glow in one colour. The widget keeps the colour and hands its own
 * frame to the static painting routine, which works on a painter and rectangle from elsewhere too.
 */
#include "Vokami/Konto/OrbLogo.h"

#include "Vokami/Malen/Schatten.h"
#include "Vokami/Overlays/Gemeinsam/VokamiOrbPfad.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace {
constexpr double groesse = 54;
constexpr double linie = 2;
constexpr double glow = 8;
} // namespace

OrbLogo::OrbLogo(QColor farbe, QWidget* parent)
    : QWidget(parent)
    , farbe_(std::move(farbe)) {
    // Room for the glow around the 54-point frame.
    setFixedSize(int(groesse + 2 * glow), int(groesse + 2 * glow));
}

void OrbLogo::male(QPainter& p, const QRectF& r, const QColor& farbe) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath pfad = VokamiOrbPfad::pfad(r);
    QPainterPathStroker stroker;
    stroker.setWidth(linie);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The glow is made from the outline of the stroke, not from the filled orb, and comes first so
    // that the line lies on top.
    Schatten::male(p, stroker.createStroke(pfad), farbe, glow);
    p.setPen(QPen(farbe, linie, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(pfad);
    p.restore();
}

void OrbLogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The frame starts at 8, 8: 54 points plus 8 on each side fill the 70-point widget.
    male(p, QRectF(glow, glow, groesse, groesse), farbe_);
}
