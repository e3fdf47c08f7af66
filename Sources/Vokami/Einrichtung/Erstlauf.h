#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>

class FensterController;
class Konto;
class Rechtepruefung;
class Speicher;

// The first run and the permission window as the program wires them: both windows are
// registered with the window controller (built on first showing, kept for the run, each
// with a readiness model of its own), and the start-up step that shows the wizard.
namespace Erstlauf {

void registriere(FensterController& fenster, Konto& konto, std::shared_ptr<Speicher> speicher,
                 std::shared_ptr<Rechtepruefung> pruefung);

// True once the wizard or the permission window was finished ("setupErledigt", else
// "onboardingErledigt").
bool erledigt(const Speicher& speicher);

// Restores the signed-in account, then shows the wizard unless erledigt(). Never throws.
QCoro::Task<> starte(Konto& konto, QPointer<FensterController> fenster,
                     std::shared_ptr<Speicher> speicher);

} // namespace Erstlauf
