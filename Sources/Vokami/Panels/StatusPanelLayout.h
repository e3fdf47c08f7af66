#pragma once

#include "Vokami/Panels/StatusPanelZiel.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <array>

// Where the parts of the status panel lie for one picture (panel coordinates, points).
struct StatusPanelLayout {
    struct Abschnitt {
        QRectF rechteck;
        QString schluessel; // text key of the title
    };

    double hoehe = 0;
    QRectF kopf;
    QList<QRectF> hinweise; // one per warning, in the picture's order
    QList<double> trenner;  // top edge of each divider
    QList<Abschnitt> abschnitte;
    QRectF stats;                    // empty without a counted dictation
    std::array<QRectF, 2> zuletzt{}; // rows of the newest results
    QRectF footer;
    // The target rectangles (pill, padded row, button frame); empty when absent.
    std::array<QRectF, std::size_t(StatusPanelZiel::anzahl)> ziele{};

    const QRectF& ziel(StatusPanelZiel z) const { return ziele[std::size_t(z)]; }
};
