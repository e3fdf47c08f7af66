#pragma once

#include "Vokami/Einstellungsfenster/SeitenAktionen.h"
#include "Vokami/Fenster/FensterController.h"

#include <functional>

class Konto;
class SettingsModel;

// How the window controller builds and refreshes the settings window: a SettingsView
// over the run's model, built once; every showing reloads the model and the view's key
// presence.
namespace EinstellungsFenster {

FensterController::Bauplan bauplan(SettingsModel& model, Konto& konto,
                                   std::function<void()> onLogin, SeitenAktionen::Dienste dienste);

// Installs the model's five recording callbacks: each records its hotkey with the window
// controller's nimmHotkeyAuf, shows the new name in the model and clears the model's
// recording flag when the recording ends either way.
void verdrahteHotkeyAufnahme(FensterController& fenster, SettingsModel& model);

} // namespace EinstellungsFenster
