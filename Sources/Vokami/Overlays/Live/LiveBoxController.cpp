/*
 * Drives the pill: transcript text goes into the word model, whose signals make the window
 * repaint, while LiveFenster decides how long that window lives. The model stays across shows, so
 * each show empties it first.
 */
#include "Vokami/Overlays/Live/LiveBoxController.h"

#include "Vokami/Overlays/Live/LiveBoxView.h"

LiveBoxController::LiveBoxController(Einstellungen einstellungen,
                                     std::shared_ptr<const Kompositor> kompositor)
    : einstellungen_(std::move(einstellungen))
    , kompositor_(std::move(kompositor)) {}

LiveBoxController::~LiveBoxController() = default;

LiveBoxView* LiveBoxController::fenster() const {
    return static_cast<LiveBoxView*>(fenster_.get());
}

void LiveBoxController::baue() {
    // The view only refers to the model; the shared pointer keeps it alive for a window that
    // finishes its fade after this controller has gone.
    fenster_.setze(std::make_unique<LiveBoxView>(*model_, kompositor_), model_);
}

void LiveBoxController::zeige() {
    model_->setzeWoerter({});
    // Set before baue(), because a new view takes its capsule's starting state from this flag.
    model_->setzeAktiv(true);
    if (!fenster()) baue();
    fenster()->setzeDarstellung(einstellungen_.lies(Einst::aiVerlaufAktiv),
                                einstellungen_.lies(Einst::auroraAktiv));
    fenster()->platziereUnten(LiveBoxView::panelGroesse, abstandUnten);
    fenster_.zeige();
    fenster()->blendeEin(einblendMs);
}

void LiveBoxController::aktualisiere(const QString& text) {
    model_->setze(text);
}

void LiveBoxController::pegel(double) {}

void LiveBoxController::verstecke() {
    model_->setzeAktiv(false);
    fenster_.verstecke(ausblendMs);
}
