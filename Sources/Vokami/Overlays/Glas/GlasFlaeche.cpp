/*
 * Fills a widget with one opaque colour, worked out at each paint from the active flag and the
 * render harness state. fuellung picks the solid colour or the tint, and deckend flattens that
 * over the window colour for paintEvent.
 */
#include "Vokami/Overlays/Glas/GlasFlaeche.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Renderlauf.h"
#include "Vokami/Overlays/Glas/GlasStil.h"

#include <QPainter>

GlasFlaeche::GlasFlaeche(Material material, bool aktiv, QWidget* parent)
    : QWidget(parent)
    , material_(material)
    , aktiv_(aktiv) {}

void GlasFlaeche::setzeAktiv(bool aktiv) {
    aktiv_ = aktiv;
    update();
}

bool GlasFlaeche::erzwingeSolide() {
    return Renderlauf::aktiv();
}

// The material is ignored: each one gets the same fill.
QColor GlasFlaeche::fuellung(Material, bool aktiv) {
    if (!aktiv || erzwingeSolide()) return GlasStil::fenster();
    // A dark tint that lets the desktop show through where the window is translucent,
    // no more than secondary text can stand on a light desktop.
    return Farben::mitDeckkraft(GlasStil::fenster(), Farben::glasDeckkraft);
}

QColor GlasFlaeche::deckend(Material material, bool aktiv) {
    const QColor oben = fuellung(material, aktiv);
    const QColor sockel = GlasStil::fenster();
    const double a = oben.alphaF();
    // Blends one channel by hand: o = 0.2 over s = 0.6 at a = 0.75 gives 0.15 + 0.15 = 0.3. The
    // result is built without an alpha, which makes it opaque.
    const auto kanal = [a](double o, double s) { return o * a + s * (1 - a); };
    return QColor::fromRgbF(float(kanal(oben.redF(), sockel.redF())),
                            float(kanal(oben.greenF(), sockel.greenF())),
                            float(kanal(oben.blueF(), sockel.blueF())));
}

void GlasFlaeche::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Replaces the pixels beneath instead of blending with them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), deckend(material_, aktiv_));
}
