/*
 * Runs one panel through showing, holding and fading. A show fills the panel, sizes it, places it
 * and plans a hide; the planned hide checks its mark before acting, so only the newest show's
 * timer counts. Both ways of taking the panel away clear that mark and give up ownership, leaving
 * the deletion to the event loop.
 */
#include "Vokami/Overlays/Diff/DiffBoxController.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Vokami/Overlays/Diff/DiffBoxMaler.h"
#include "Vokami/Overlays/Diff/DiffBoxView.h"
#include "VokamiCore/Grundlagen/Planer.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <cmath>

DiffBoxController::DiffBoxController(Planer& planer, std::shared_ptr<const Kompositor> kompositor)
    : planer_(planer)
    , kompositor_(kompositor ? std::move(kompositor) : erzeugeKompositor()) {}

DiffBoxController::~DiffBoxController() = default;

QPoint DiffBoxController::position(const QRect& verfuegbar, QSize panel, const QRectF& karte,
                                   const QRect& frei) {
    QPoint p = OverlayFenster::position(verfuegbar, panel, abstandUnten);
    if (frei.isEmpty()) return p;
    const QRectF aufSchirm = karte.translated(p);
    // frei grown by the gap on all sides. If the card ends at 850 and frei starts at 840, this
    // starts at 832 and the panel rises by 18.
    const QRectF naehe =
        QRectF(frei).adjusted(-abstandFrei, -abstandFrei, abstandFrei, abstandFrei);
    if (!aufSchirm.intersects(naehe)) return p;
    // Up, not down: the space below is the HUD's, and above there is room.
    p.ry() -= int(std::ceil(aufSchirm.bottom() - naehe.top()));
    return p;
}

void DiffBoxController::zeige(const QList<WortDiff::Segment>& segmente, double dauer,
                              const QRect& frei) {
    ausblender_ = 0;
    if (!fenster_) fenster_ = std::make_unique<DiffBoxView>(kompositor_);
    fenster_->setzeInhalt(WortDiff::kompakt(segmente, 3), DiffBoxMaler::akzent());
    // Measured from the segments just stored, so it has to follow setzeInhalt.
    const QSize groesse = fenster_->passendeGroesse();
    fenster_->resize(groesse);
    if (const QScreen* schirm = QGuiApplication::primaryScreen())
        fenster_->move(position(schirm->availableGeometry(), groesse,
                                DiffBoxMaler::karte(QSizeF(groesse), fenster_->segmente()), frei));
    fenster_->blendeEin(einblendMs);

    // The counter only rises, so a step planned by an earlier show holds an older mark and does
    // nothing.
    const quint64 marke = ++ausblenderZaehler_;
    ausblender_ = marke;
    const int ms = int(std::lround(std::max(dauer, 0.0) * 1000));
    planer_.plane(ms, this, [self = QPointer(this), marke] {
        if (self && self->ausblender_ == marke) self->verstecke();
    });
}

void DiffBoxController::halteFrei(const QRect& frei) {
    if (!fenster_ || frei.isEmpty()) return;
    const QScreen* schirm = QGuiApplication::primaryScreen();
    if (!schirm) return;
    const QPoint p =
        position(schirm->availableGeometry(), fenster_->size(),
                 DiffBoxMaler::karte(QSizeF(fenster_->size()), fenster_->segmente()), frei);
    // position starts from the bottom again, so a lower result, as when frei has shrunk, is
    // dropped.
    if (p.y() < fenster_->y()) fenster_->move(fenster_->x(), p.y());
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
    // The callback holds the panel alone, not the controller, and is what deletes it after the
    // fade.
    panel->blendeAus(ausblendMs, [panel] {
        panel->hide();
        panel->deleteLater();
    });
}
