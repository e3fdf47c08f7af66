#pragma once

#include "Vokami/Panels/StatusPanelBild.h"
#include "Vokami/Panels/StatusPanelLayout.h"

class QPainter;

// Paints the status panel: header with logo and pipeline state, the mode and look
// switches, the two hotkeys, the statistics once a dictation is counted, the two newest
// results and the footer of seven buttons, 300 points wide and as tall as its content.
// Pure: everything comes from the picture and the time; texts are looked up in the run's
// interface language while drawing.
namespace StatusPanelMaler {

constexpr double breite = 300;

StatusPanelLayout layout(const StatusPanelBild& bild);
void male(QPainter& p, const StatusPanelBild& bild, double jetzt);

} // namespace StatusPanelMaler
