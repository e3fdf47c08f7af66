#pragma once

#include "Hilfen/X11Test.h"
#include "Vokami/Panels/StatusPanelZiel.h"

#include <QPoint>
#include <QSize>

#include <optional>

class VokamiProzess;

// The real program's windows as a user without a tray reaches them: starting Vokami a
// second time opens the status panel, whose buttons open the other windows. Where the
// buttons lie comes from the same panel view built here: the footer keeps its distance
// from the panel's bottom whatever the panel shows above it. Needs $DISPLAY.
namespace ProgrammFenster {

// The viewable window of the program with that size, waiting up to maxMs.
std::optional<X11Test::Fenster> mitGroesse(const VokamiProzess& vokami, QSize groesse,
                                           int maxMs = 10000);
// Opens the status panel as a second start does, and returns it once shown.
std::optional<X11Test::Fenster> oeffnePanel(const VokamiProzess& vokami);
// The screen point of a footer button of the shown panel.
QPoint fussKnopf(const X11Test::Fenster& panel, StatusPanelZiel ziel);
// Clicks a footer button of a panel opened just now (with real input).
bool klicke(const VokamiProzess& vokami, StatusPanelZiel ziel);

} // namespace ProgrammFenster
