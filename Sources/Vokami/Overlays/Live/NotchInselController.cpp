#include "Vokami/Overlays/Live/NotchInselController.h"

#include "Vokami/Overlays/Live/NotchInselView.h"

#include <QPointer>

NotchInselController::NotchInselController(Einstellungen einstellungen,
                                           std::shared_ptr<const Kompositor> kompositor)
    : einstellungen_(std::move(einstellungen))
    , kompositor_(std::move(kompositor)) {}

NotchInselController::~NotchInselController() = default;

void NotchInselController::zeige() {
    model_.setzeWoerter({});
    if (!fenster_) fenster_ = std::make_unique<NotchInselView>(model_, kompositor_);
    fenster_->neuerInhalt(einstellungen_.aiVerlaufAktiv(), einstellungen_.auroraAktiv());
    fenster_->platziereOben();
    ++gen_;
    // No fade-in: full opacity at once. The zero-length fade stops a running fade-out.
    fenster_->blendeEin(0);
    fenster_->setWindowOpacity(1.0);
}

void NotchInselController::aktualisiere(const QString& text) {
    model_.setze(text);
}

void NotchInselController::pegel(double) {}

void NotchInselController::verstecke() {
    if (!fenster_) return;
    const qint64 g = gen_;
    fenster_->blendeAus(ausblendMs, [self = QPointer(this), g] {
        if (!self || self->gen_ != g) return;
        // This runs inside the panel's own fade: let the event loop delete it.
        NotchInselView* panel = self->fenster_.release();
        panel->hide();
        panel->deleteLater();
    });
}
