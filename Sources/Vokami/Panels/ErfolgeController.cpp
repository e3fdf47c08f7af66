/*
 * Builds the achievements view on demand and connects it to a statistics store and to the panel's
 * hiding. The base class gets the window and card sizes from the painter, so the panel and its
 * drawing agree on them.
 */
#include "Vokami/Panels/ErfolgeController.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Vokami/Panels/ErfolgeMaler.h"
#include "Vokami/Panels/ErfolgeView.h"
#include "Vokami/Panels/SchwebePanel.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"

ErfolgeController::ErfolgeController(std::shared_ptr<Speicher> speicher,
                                     std::shared_ptr<const Kompositor> kompositor, QObject* parent)
    : SchwebePanelSteuerung({ErfolgeMaler::fenster(false), ErfolgeMaler::karte(false), false},
                            kompositor, parent)
    , speicher_(std::move(speicher))
    , kompositor_(std::move(kompositor)) {}

// Defined here, where StatistikSpeicher is complete, as the unique_ptr member needs that to delete
// it.
ErfolgeController::~ErfolgeController() = default;

ErfolgeView* ErfolgeController::view() const {
    return fenster() ? static_cast<ErfolgeView*>(fenster()->inhalt()) : nullptr;
}

std::unique_ptr<QWidget> ErfolgeController::baueInhalt() {
    StatistikSpeicher* s = statistik;
    if (!s) {
        eigeneStatistik_ =
            std::make_unique<StatistikSpeicher>(speicher_, StatistikSpeicher::Rolle::anzeige);
        // Held by the controller, since the view keeps only a guarded pointer to its store.
        s = eigeneStatistik_.get();
    }
    auto view = std::make_unique<ErfolgeView>(*s);
    view->setzeSolide(!(kompositor_ && kompositor_->aktiv()));
    QPointer<ErfolgeController> self(this);
    view->onSchliessen = [self] {
        if (self) self->verstecke();
    };
    return view;
}
