/*
 * Shows and hides one HUD window, which zeige() builds on its first call; until then verstecke()
 * does nothing and erfolgsFlaeche() is empty.
 */
#include "Vokami/Overlays/HUD/HUDController.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Vokami/Overlays/HUD/HUDMaler.h"
#include "Vokami/Overlays/HUD/HUDModel.h"
#include "Vokami/Overlays/HUD/HUDView.h"

#include <QPointer>

#include <cmath>

HUDController::HUDController(HUDModel& model, std::shared_ptr<const Kompositor> kompositor)
    : model_(model)
    , kompositor_(kompositor ? std::move(kompositor) : erzeugeKompositor()) {}

HUDController::~HUDController() = default;

void HUDController::zeige() {
    if (!fenster_) fenster_ = std::make_unique<HUDView>(model_, kompositor_);
    // The window keeps at least half size; the content inside follows the scale as it is.
    const double s = std::max(model_.groesse(), 0.5);
    // At scale 1 the window is 360 × 180, 20 and 15 wider than the content on each side.
    fenster_->platziereUnten(QSize(int(std::lround(360 * s)), int(std::lround(180 * s))),
                             abstandUnten);
    ++gen_;
    fenster_->blendeEin(einblendMs);
}

QRect HUDController::erfolgsFlaeche() const {
    if (!fenster_ || !fenster_->isVisible() || !model_.erfolg()) return {};
    return HUDMaler::erfolgFlaeche(QSizeF(fenster_->size()), model_.groesse(), *model_.erfolg())
        .translated(fenster_->pos())
        .toAlignedRect();
}

void HUDController::verstecke() {
    if (!fenster_) return;
    const qint64 g = gen_;
    // The callback may outlive the controller, hence the QPointer. g is the generation at the
    // call: a zeige() in between makes gen_ differ, and the window stays.
    fenster_->blendeAus(ausblendMs, [self = QPointer(this), g] {
        if (self && self->gen_ == g) self->fenster_->hide();
    });
}
