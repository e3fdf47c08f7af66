#include "Vokami/Overlays/Live/LiveBoxController.h"

#include "Vokami/Overlays/Live/LiveBoxView.h"

#include <QPointer>

LiveBoxController::LiveBoxController(Einstellungen einstellungen,
                                     std::shared_ptr<const Kompositor> kompositor)
    : einstellungen_(std::move(einstellungen))
    , kompositor_(std::move(kompositor)) {}

LiveBoxController::~LiveBoxController() = default;

void LiveBoxController::baue() {
    fenster_ = std::make_unique<LiveBoxView>(model_, kompositor_);
}

void LiveBoxController::zeige() {
    model_.setzeWoerter({});
    model_.setzeAktiv(true);
    if (!fenster_) baue();
    fenster_->setzeDarstellung(einstellungen_.aiVerlaufAktiv(), einstellungen_.auroraAktiv());
    fenster_->platziereUnten(LiveBoxView::panelGroesse, abstandUnten);
    ++gen_;
    fenster_->blendeEin(einblendMs);
}

void LiveBoxController::aktualisiere(const QString& text) {
    model_.setze(text);
}

void LiveBoxController::pegel(double) {}

void LiveBoxController::verstecke() {
    model_.setzeAktiv(false);
    if (!fenster_) return;
    const qint64 g = gen_;
    fenster_->blendeAus(ausblendMs, [self = QPointer(this), g] {
        if (!self || self->gen_ != g) return;
        // This runs inside the panel's own fade: let the event loop delete it.
        LiveBoxView* panel = self->fenster_.release();
        panel->hide();
        panel->deleteLater();
    });
}
