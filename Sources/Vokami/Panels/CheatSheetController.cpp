/*
 * Supplies a floating panel with its content and closes it when that content asks. The base class
 * gets the window and card sizes, baueInhalt creates the view and wires its close callback to
 * verstecke, and view hands out the same widget again, or null while there is no window.
 */
#include "Vokami/Panels/CheatSheetController.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Vokami/Panels/CheatSheetView.h"
#include "Vokami/Panels/SchwebePanel.h"

#include <QPointer>

// The base is initialised before the member, so it must get a copy of kompositor; the move may
// only follow.
CheatSheetController::CheatSheetController(std::shared_ptr<const Kompositor> kompositor,
                                           QObject* parent)
    : SchwebePanelSteuerung({CheatSheetMaler::fenster, CheatSheetMaler::karte, false}, kompositor,
                            parent)
    , kompositor_(std::move(kompositor)) {}

CheatSheetController::~CheatSheetController() = default;

CheatSheetView* CheatSheetController::view() const {
    // The cast relies on baueInhalt making the panel's content.
    return fenster() ? static_cast<CheatSheetView*>(fenster()->inhalt()) : nullptr;
}

std::unique_ptr<QWidget> CheatSheetController::baueInhalt() {
    auto view = std::make_unique<CheatSheetView>();
    // Without an active compositor the view is told to paint solid.
    view->setzeSolide(!(kompositor_ && kompositor_->aktiv()));
    // The callback may outlive the controller, so it holds a guarded pointer that turns null.
    QPointer<CheatSheetController> self(this);
    view->onSchliessen = [self] {
        if (self) self->verstecke();
    };
    return view;
}
