#pragma once

#include "VokamiCore/Texte/Handbuch/HandbuchAbschnitt.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

// Layout and painting of the manual window's content: a sidebar of 230 points listing the
// sections (the chosen one on an accent background with a bar at its edge) and the chosen
// section on the right, its heading and one card per entry with the example as a chip.
// An empty manual shows an empty detail pane.
namespace HandbuchMaler {

constexpr double seitenleiste = 230;

struct Bild {
    QList<HandbuchAbschnitt> abschnitte;
    int auswahl = 0;
    bool glas = true; // glasEffektAktiv: translucent surface (solid in render mode)
    double leisteScroll = 0;
    double detailScroll = 0;
};

// The index of the section shown: the choice, at most the last; none for an empty manual.
std::optional<int> gezeigt(const Bild& b);

struct Layout {
    QList<QRectF> zeilen; // sidebar rows, scroll applied
    double leisteInhalt = 0;
    double detailInhalt = 0;
};

Layout layout(const Bild& b, QSizeF groesse);
void male(QPainter& p, const Bild& b, QSizeF groesse);

} // namespace HandbuchMaler
