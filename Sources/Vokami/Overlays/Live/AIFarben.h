#pragma once

#include <QColor>
#include <QList>

// The two fixed four-colour ramps of the coloured AI look of the live displays.
const QList<QColor>& aiFarben();
// Their deeper companions, for the glow behind words.
const QList<QColor>& aiBloomFarben();
