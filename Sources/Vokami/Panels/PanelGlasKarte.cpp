#include "Vokami/Panels/PanelGlasKarte.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/Glas/GlasFlaeche.h"
#include "Vokami/Panels/RenderModus.h"

#include <QPainter>

namespace PanelGlasKarte {

QPainterPath form(const QRectF& karte) {
    QPainterPath p;
    p.addRoundedRect(karte, radius, radius);
    return p;
}

void male(QPainter& p, const QRectF& karte, bool solide) {
    const QPainterPath f = form(karte);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Schatten::male(p, f, Farben::srgb(0, 0, 0, 0.34), 30, QPointF(0, 14));
    const QColor flaeche = solide || istRenderModus()
                               ? Farben::srgb(0.05, 0.075, 0.11, 0.97)
                               : GlasFlaeche::fuellung(GlasFlaeche::Material::hudFenster, true);
    // The card replaces the shadow beneath it, so a translucent card shows the desktop.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillPath(f, flaeche);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF innen = karte.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath rand;
    rand.addRoundedRect(innen, radius - 0.5, radius - 0.5);
    p.setPen(QPen(QBrush(Verlauf::linear(innen.topLeft(), innen.bottomLeft(),
                                         {Farben::srgb(1, 1, 1, 0.34), Farben::srgb(1, 1, 1, 0.05),
                                          Farben::srgb(1, 1, 1, 0.12)})),
                  1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rand);
    p.restore();
}

} // namespace PanelGlasKarte
