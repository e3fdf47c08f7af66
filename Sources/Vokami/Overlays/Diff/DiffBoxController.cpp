#include "Vokami/Overlays/Diff/DiffBoxController.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Vokami/Overlays/Diff/DiffBoxMaler.h"
#include "Vokami/Overlays/Diff/DiffBoxView.h"
#include "VokamiCore/Grundlagen/Planer.h"

#include <QPointer>

#include <cmath>

DiffBoxController::DiffBoxController(Planer& planer, std::shared_ptr<const Kompositor> kompositor)
    : planer_(planer)
    , kompositor_(kompositor ? std::move(kompositor) : erzeugeKompositor()) {}

DiffBoxController::~DiffBoxController() = default;

void DiffBoxController::zeige(const QList<WortDiff::Segment>& segmente, double dauer) {
    ausblender_ = 0;
    if (!fenster_) fenster_ = std::make_unique<DiffBoxView>(kompositor_);
    fenster_->setzeInhalt(WortDiff::kompakt(segmente, 3), DiffBoxMaler::akzent());
    fenster_->platziereUnten(fenster_->passendeGroesse(), abstandUnten);
    fenster_->blendeEin(einblendMs);

    const quint64 marke = ++ausblenderZaehler_;
    ausblender_ = marke;
    const int ms = int(std::lround(std::max(dauer, 0.0) * 1000));
    planer_.plane(ms, this, [self = QPointer(this), marke] {
        if (self && self->ausblender_ == marke) self->verstecke();
    });
}

void DiffBoxController::schliesse() {
    ausblender_ = 0;
    if (!fenster_) return;
    DiffBoxView* panel = fenster_.release();
    panel->hide();
    panel->deleteLater();
}

void DiffBoxController::verstecke() {
    ausblender_ = 0;
    if (!fenster_) return;
    // Let go of the panel first: a show during the fade-out builds a new one, and this
    // panel only finishes its fade and goes.
    DiffBoxView* panel = fenster_.release();
    panel->blendeAus(ausblendMs, [panel] {
        panel->hide();
        panel->deleteLater();
    });
}
