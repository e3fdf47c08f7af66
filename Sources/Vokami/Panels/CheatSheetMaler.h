#pragma once

#include "Vokami/Malen/Farben.h"
#include "VokamiCore/Texte/Handbuch/HandbuchAbschnitt.h"

#include <QList>
#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;

// Layout and painting of the cheat sheet: a card of 440 × 580 centred in 540 × 680 with a
// header (question mark, title, close) and every spoken example of the manual, grouped
// under the titles of the sections that have one. A still card grows downwards until it
// holds the whole list, since a picture cannot scroll.
namespace CheatSheetMaler {

constexpr QSize fenster{540, 680};
constexpr QSize karte{440, 580};

// The manual's sections that hold an example, each with only its entries that have one,
// in the manual's order.
QList<HandbuchAbschnitt> abschnitte(const QString& sprache);

struct Bild {
    QList<HandbuchAbschnitt> abschnitte; // already filtered
    QColor akzent = Farben::srgb(0.49, 0.84, 1.0);
    bool still = false; // render mode: no close button, no scrolling
    bool solide = false;
    double scroll = 0;
    double eingang = 1;
    bool hoverSchliessen = false;
};

struct Layout {
    QRectF karte, kopf, liste;
    std::optional<QRectF> schliessen;
    double inhalt = 0;
    double maxScroll = 0;
};

Layout layout(const Bild& b);
// The view's size for the picture: the panel's, or the grown still card with the same
// margins around it.
QSize groesse(const Bild& b);
void male(QPainter& p, const Bild& b);

} // namespace CheatSheetMaler
