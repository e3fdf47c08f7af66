#include "Vokami/Overlays/HUD/HUDAltViz.h"

#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Raster/Malfaden.h"
#include "Vokami/Malen/Raster/Widgetfaden.h"
#include "Vokami/Overlays/HUD/KreisStile.h"
#include "Vokami/Overlays/HUD/LaneStile.h"
#include "Vokami/Overlays/HUD/LichtStile.h"
#include "Vokami/Overlays/HUD/OrganischeStile.h"

#include <QPainter>

#include <algorithm>

HUDAltViz::Zeichner HUDAltViz::zeichner(HUDStil stil) {
    // Each style adds its case here with the function that draws it.
    switch (HUDStil::Fall(stil)) {
    case HUDStil::perlen:
        return &LaneStile::zeichnePerlen;
    case HUDStil::ekg:
        return &LaneStile::zeichneEkg;
    case HUDStil::kaskade:
        return &LaneStile::zeichneKaskade;
    case HUDStil::iris:
        return &KreisStile::zeichneIris;
    case HUDStil::galaxie:
        return &KreisStile::zeichneGalaxie;
    case HUDStil::orbit:
        return &KreisStile::zeichneOrbit;
    case HUDStil::strahlen:
        return &LichtStile::zeichneStrahlen;
    case HUDStil::prisma:
        return &LichtStile::zeichnePrisma;
    case HUDStil::flamme:
        return &OrganischeStile::zeichneFlamme;
    case HUDStil::nebel:
        return &OrganischeStile::zeichneNebel;
    default:
        return nullptr;
    }
}

void HUDAltViz::male(QPainter& p, QSizeF g) const {
    // Qt hands a large fill to its thread pool unless it is drawn on one of the pool's
    // threads, and for a frame's small shapes that costs more than the fill: a frame on an
    // image is drawn whole on a pool thread, one hand-over, all of it in one core's cache.
    // A widget is painted only on the GUI thread: its frames stay where they are.
    const auto alle = [&] { maleDurchgaenge(p, g); };
    if (p.device() && p.device()->devType() == QInternal::Widget)
        alle();
    else
        Malfaden::male(alle);
}

void HUDAltViz::maleDurchgaenge(QPainter& p, QSizeF g) const {
    Widgetfaden::pruefe(p);
    const double lambda = geklemmterPegel(level);
    const Zeichner z = zeichner(stil);
    for (const Durchgang& d : durchgaenge) {
        if (d.unschaerfe <= 0) {
            if (z) z(*this, p, g, lambda, d.breit, d.hell);
            continue;
        }
        if (!z) continue; // the layer would stay empty
        const double rand = 3 * d.unschaerfe;
        // Each glow keeps about two and a half pixels of blur at the layer's resolution,
        // plenty to hide drawing it smaller: the narrower one is drawn at half resolution.
        const double aufloesung =
            std::clamp(2.5 / (d.unschaerfe * Ebene::pixelProPunkt(p)), 0.2, 1.0);
        Ebene ebene(p, QRectF(-rand, -rand, g.width() + 2 * rand, g.height() + 2 * rand),
                    aufloesung);
        QPainter& m = ebene.maler();
        m.setCompositionMode(QPainter::CompositionMode_Plus);
        z(*this, m, g, lambda, d.breit, d.hell);
        ebene.weichzeichne(d.unschaerfe);
        ebene.setzeAuf(p);
    }
}
