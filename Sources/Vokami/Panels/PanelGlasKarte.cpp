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

void male(QPainter& p, const QRectF& karte, bool solide, const QRectF& bereich) {
    const QPainterPath f = form(karte);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Inside the card but for its rounded corners and its anti-aliased rim the card
    // covers the shadow.
    const QTransform t = p.transform();
    const bool bedeckt = !bereich.isEmpty() &&
                         (t.mapRect(karte.adjusted(1, radius, -1, -radius)).contains(bereich) ||
                          t.mapRect(karte.adjusted(radius, 1, -radius, -1)).contains(bereich));
    if (!bedeckt) Schatten::male(p, f, Farben::srgb(0, 0, 0, 0.34), 30, QPointF(0, 14));
    const QColor flaeche = solide || istRenderModus()
                               ? Farben::srgb(0.05, 0.075, 0.11, 0.97)
                               : GlasFlaeche::deckend(GlasFlaeche::Material::hudFenster, true);
    // The card replaces the shadow beneath it; it is opaque, so the text of a window
    // behind the panel never mixes with the card's.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillPath(f, flaeche);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF randLinie = karte.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath rand;
    rand.addRoundedRect(randLinie, radius - 0.5, radius - 0.5);
    p.setPen(QPen(QBrush(Verlauf::linear(randLinie.topLeft(), randLinie.bottomLeft(),
                                         {Farben::srgb(1, 1, 1, 0.34), Farben::srgb(1, 1, 1, 0.05),
                                          Farben::srgb(1, 1, 1, 0.12)})),
                  1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rand);
    p.restore();
}

} // namespace PanelGlasKarte
