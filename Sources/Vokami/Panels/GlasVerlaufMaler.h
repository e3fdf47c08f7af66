#pragma once

#include "Vokami/Panels/GlasVerlaufBild.h"

#include <QRectF>
#include <QSize>

class QPainter;

// Layout and painting of the history window: a card of 460 × 560 centred in the
// 560 × 660 panel, header (orb, title, clear and close), the statistics strip once a
// dictation was counted, then the empty state or the list of entry cards.
namespace GlasVerlaufMaler {

constexpr QSize fenster{560, 660};
constexpr QSize karte{460, 560};

struct Layout {
    QRectF karte, kopf;
    std::optional<QRectF> leeren, schliessen, statistik;
    QRectF liste;      // the visible part of the list
    double inhalt = 0; // height of the whole list, paddings included
    double maxScroll = 0;
    struct Karte {
        QUuid id;
        QPointF ort; // in window coordinates, scroll applied
        VerlaufKarte::Layout l;
    };
    QList<Karte> karten;
};

Layout layout(const GlasVerlaufBild& b);
// The statistics strip alone, without laying out the entries.
std::optional<QRectF> statistik(const GlasVerlaufBild& b);
// What a breath of the strip renews: the strip with its glow above and below, inside the
// card's rim (the strip is drawn in the card's clip).
std::optional<QRect> atemBereich(const GlasVerlaufBild& b);
std::optional<GlasVerlaufBild::Ziel> ziel(const Layout& l, QPointF punkt);
// The rectangle of a target in window coordinates (empty when absent).
QRectF rechteck(const Layout& l, const GlasVerlaufBild::Ziel& z);
void male(QPainter& p, const GlasVerlaufBild& b);

} // namespace GlasVerlaufMaler
