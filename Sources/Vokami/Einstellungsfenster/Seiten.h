#pragma once

#include "Vokami/Einstellungsfenster/Kategorie.h"

class QWidget;
class SeitenKontext;

// The page builders of the settings window, one per page; a page not built yet gives null
// (the window then shows only its title).
namespace Seiten {
QWidget* baue(Kategorie kategorie, SeitenKontext& kontext);
} // namespace Seiten
