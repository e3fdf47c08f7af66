#pragma once

#include "Vokami/Einstellungsfenster/Kategorie.h"

class QWidget;
class SettingsView;

// The page builders of the settings window, one per page; a page not built yet gives null
// (the window then shows only its title).
namespace Seiten {
QWidget* baue(Kategorie kategorie, SettingsView& view);
} // namespace Seiten
