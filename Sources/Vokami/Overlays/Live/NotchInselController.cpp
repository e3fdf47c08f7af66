/*
 * Drives the island: text goes into the word model its window draws from, and LiveFenster keeps
 * the window from show to show. Each show empties the model, then passes the current settings to
 * the window through neuerInhalt().
 */
#include "Vokami/Overlays/Live/NotchInselController.h"

#include "Vokami/Overlays/Live/NotchInselView.h"

NotchInselController::NotchInselController(Einstellungen einstellungen,
                                           std::shared_ptr<const Kompositor> kompositor)
    : einstellungen_(std::move(einstellungen))
    , kompositor_(std::move(kompositor)) {}

NotchInselController::~NotchInselController() = default;

NotchInselView* NotchInselController::fenster() const {
    return static_cast<NotchInselView*>(fenster_.get());
}

void NotchInselController::zeige() {
    model_->setzeWoerter({});
    // A window still fading out is reused. The shared model goes along because the view holds only
    // a reference.
    if (!fenster()) fenster_.setze(std::make_unique<NotchInselView>(*model_, kompositor_), model_);
    fenster()->neuerInhalt(einstellungen_.lies(Einst::aiVerlaufAktiv),
                           einstellungen_.lies(Einst::auroraAktiv));
    fenster()->platziereOben();
    // Starts a new generation, so an older fade-out that ends later leaves this window alone.
    fenster_.zeige();
    // No fade-in: full opacity at once. The zero-length fade stops a running fade-out.
    fenster()->blendeEin(0);
    fenster()->setWindowOpacity(1.0);
}

void NotchInselController::aktualisiere(const QString& text) {
    model_->setze(text);
}

void NotchInselController::pegel(double) {}

void NotchInselController::verstecke() {
    // Does nothing when there is no window.
    fenster_.verstecke(ausblendMs);
}
