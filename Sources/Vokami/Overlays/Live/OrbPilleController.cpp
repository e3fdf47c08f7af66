/*
 * Runs a show of the orb pill: it resets the levels, creates the view if none is there, gives it
 * fresh content, places it and fades it in. Later levels go only into the model, whose signal
 * makes the view redraw.
 */
#include "Vokami/Overlays/Live/OrbPilleController.h"

#include "Vokami/Overlays/Live/OrbPilleView.h"

OrbPilleController::OrbPilleController(Einstellungen einstellungen,
                                       std::shared_ptr<const Kompositor> kompositor)
    : einstellungen_(std::move(einstellungen))
    , kompositor_(std::move(kompositor)) {}

OrbPilleController::~OrbPilleController() = default;

OrbPilleView* OrbPilleController::fenster() const {
    return static_cast<OrbPilleView*>(fenster_.get());
}

void OrbPilleController::zeige() {
    // Emptied before neuerInhalt() copies the levels into the bars; otherwise the last show's wave
    // would appear and sink.
    model_->leere();
    if (!fenster()) fenster_.setze(std::make_unique<OrbPilleView>(*model_, kompositor_), model_);
    fenster()->neuerInhalt(einstellungen_.lies(Einst::aiVerlaufAktiv),
                           einstellungen_.lies(Einst::auroraAktiv));
    fenster()->platziereUnten(OrbPilleView::panelGroesse, abstandUnten);
    fenster_.zeige();
    fenster()->blendeEin(einblendMs);
}

void OrbPilleController::aktualisiere(const QString&) {}

void OrbPilleController::pegel(double wert) {
    model_->schiebe(wert);
}

void OrbPilleController::verstecke() {
    fenster_.verstecke(ausblendMs);
}
