/*
 * Turns the orb geometry that VokamiOrb::in gives for a rectangle into one path.
 */
#include "Vokami/Overlays/Gemeinsam/VokamiOrbPfad.h"

#include "VokamiCore/Icons/VokamiOrb.h"

namespace VokamiOrbPfad {

QPainterPath pfad(const QRectF& r) {
    const VokamiOrb orb = VokamiOrb::in(r);
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    p.addEllipse(orb.kreis);
    for (const QLineF& b : orb.balken) {
        // Each moveTo opens a new subpath, so no line joins the bars.
        p.moveTo(b.p1());
        p.lineTo(b.p2());
    }
    return p;
}

} // namespace VokamiOrbPfad
