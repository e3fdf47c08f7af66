#pragma once

#include "Vokami/Panels/ErfolgeBild.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;

// Layout and painting of the achievements window: a card of 460 × 600 (940 in render
// mode, so the whole grid fits a still picture) centred with 50 points around it;
// header with trophy, title, reached count and close button, the statistics strip, then
// all achievements of the catalogue as tiles in three columns.
namespace ErfolgeMaler {

QSize fenster(bool still);
QSize karte(bool still);

struct Layout {
    QRectF karte, kopf, statistik, raster;
    std::optional<QRectF> schliessen;
    QList<QRectF> kacheln; // catalogue order, scroll applied
    double maxScroll = 0;
};

// Reached achievements: ordinary ones by the counters, specials only once marked.
int erreichteAnzahl(const ErfolgKachel::Stand& s);

Layout layout(const ErfolgeBild& b);

// The card at rest, kept while it enters: everything but the statistics strip, which moves
// on its own, in two images (what lies under the strip and what lies over it). An entering
// frame moves and fades them instead of drawing two dozen tiles again. They are made afresh
// when what they show changes.
struct Eingangsbilder {
    QImage unten, oben;
    ErfolgeBild ruhe; // what they show
    int erneuerungen = 0;
};

// With eingang (while the card enters), the frame is drawn from those images.
void male(QPainter& p, const ErfolgeBild& b, Eingangsbilder* eingang = nullptr);

} // namespace ErfolgeMaler
