/*
 * Registers the permission window and the wizard with the window controller and decides at
 * start-up whether the wizard appears. registriere() only stores factories; the widgets and their
 * models come into being when the controller calls them. starte() first waits for the account to
 * be restored, then looks at the stored flags and opens the wizard if neither is set.
 */
#include "Vokami/Einrichtung/Erstlauf.h"

#include "Vokami/Einrichtung/OnboardingView.h"
#include "Vokami/Einrichtung/SetupView.h"
#include "Vokami/Fenster/FensterController.h"
#include "VokamiCore/Einrichtung/OnboardingModel.h"
#include "VokamiCore/Einrichtung/SetupModel.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Konto/Konto.h"

namespace Erstlauf {

void registriere(FensterController& fenster, Konto& konto, std::shared_ptr<Speicher> speicher,
                 std::shared_ptr<Rechtepruefung> pruefung) {
    // The callbacks keep a guarded pointer, so finishing a window after the controller is gone
    // does nothing.
    const QPointer<FensterController> f(&fenster);
    // Each window owns its model: both live as long as the window, that is for the run.
    fenster.registriere(FensterController::Fenster::onboarding,
                        {.baue = [f, speicher, pruefung]() -> std::unique_ptr<QWidget> {
                             auto* model = new OnboardingModel(pruefung);
                             auto view = std::make_unique<OnboardingView>(
                                 *model, Einstellungen(speicher).lies(Einst::glasEffektAktiv));
                             // The view needs the model in its constructor, so the model can only
                             // become its child afterwards. As a child it is deleted after the
                             // view's own members, and the refresh below can find it.
                             model->setParent(view.get());
                             view->onFertig = [f] {
                                 if (f) f->onboardingFertig();
                             };
                             return view;
                         },
                         .auffrischen =
                             [](QWidget& w) {
                                 // Finds the model through the parent link set in baue; without
                                 // that link the refresh would silently do nothing.
                                 if (auto* model = w.findChild<OnboardingModel*>(
                                         QString(), Qt::FindDirectChildrenOnly))
                                     model->aktualisiere();
                             }});
    // konto is captured by reference and must still exist whenever this factory is called.
    fenster.registriere(FensterController::Fenster::setup,
                        {.baue = [f, &konto, speicher, pruefung]() -> std::unique_ptr<QWidget> {
                             auto* model = new SetupModel(pruefung);
                             auto view = std::make_unique<SetupView>(*model, konto, speicher);
                             model->setParent(view.get());
                             view->onFertig = [f] {
                                 if (f) f->setupFertig();
                             };
                             return view;
                         },
                         .auffrischen = {}});
}

bool erledigt(const Speicher& speicher) {
    // Either flag is enough; a user who finished just one of the two windows is not shown the
    // wizard again.
    return speicher.boolWert(QStringLiteral("setupErledigt")) ||
           speicher.boolWert(QStringLiteral("onboardingErledigt"));
}

QCoro::Task<> starte(Konto& konto, QPointer<FensterController> fenster,
                     std::shared_ptr<Speicher> speicher) {
    try {
        auto wiederherstellen = konto.starte();
        co_await wiederherstellen;
        // The controller may have been destroyed during the wait, so the guard is tested before
        // anything is shown.
        if (!fenster) co_return;
        if (erledigt(*speicher)) {
            log().schreibe(QStringLiteral("Erstlauf: bereits eingerichtet"));
            co_return;
        }
        log().schreibe(QStringLiteral("Erstlauf: Einrichtung wird gezeigt"));
        fenster->zeigeSetup();
    } catch (...) {
        // Exceptions end here as a log line, including those from restoring the account; the
        // wizard is then not shown.
        log().schreibe(QStringLiteral("FEHLER: Erstlauf konnte nicht starten"));
    }
}

} // namespace Erstlauf
