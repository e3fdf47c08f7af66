/*
 * Holds the surface colours as fixed values, so the glass widgets share one source.
 */
#include "Vokami/Overlays/Glas/GlasStil.h"

#include "Vokami/Malen/Farben.h"

namespace GlasStil {

QColor karte() {
    static const QColor farbe = Farben::srgb(0.13, 0.145, 0.18);
    return farbe;
}

QColor fenster() {
    return Farben::srgb(0.086, 0.098, 0.125);
}

QColor duennesMaterial(bool solide) {
    // At opacity 0.62, 38 percent of the backdrop shows through.
    return solide ? karte() : Farben::srgb(0.12, 0.13, 0.16, 0.62);
}

} // namespace GlasStil
