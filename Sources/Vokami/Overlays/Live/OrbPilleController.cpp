#include "Vokami/Overlays/Live/OrbPilleController.h"

#include "Vokami/Overlays/Live/OrbPilleView.h"

#include <QPointer>

OrbPilleController::OrbPilleController(Einstellungen einstellungen,
                                       std::shared_ptr<const Kompositor> kompositor)
    : einstellungen_(std::move(einstellungen))
    , kompositor_(std::move(kompositor)) {}

OrbPilleController::~OrbPilleController() = default;

void OrbPilleController::zeige() {
    model_.leere();
    if (!fenster_) fenster_ = std::make_unique<OrbPilleView>(model_, kompositor_);
    fenster_->neuerInhalt(einstellungen_.aiVerlaufAktiv(), einstellungen_.auroraAktiv());
    fenster_->platziereUnten(OrbPilleView::panelGroesse, abstandUnten);
    ++gen_;
    fenster_->blendeEin(einblendMs);
}

void OrbPilleController::aktualisiere(const QString&) {}

void OrbPilleController::pegel(double wert) {
    model_.schiebe(wert);
}

void OrbPilleController::verstecke() {
    if (!fenster_) return;
    const qint64 g = gen_;
    fenster_->blendeAus(ausblendMs, [self = QPointer(this), g] {
        if (!self || self->gen_ != g) return;
        // This runs inside the panel's own fade: let the event loop delete it.
        OrbPilleView* panel = self->fenster_.release();
        panel->hide();
        panel->deleteLater();
    });
}
