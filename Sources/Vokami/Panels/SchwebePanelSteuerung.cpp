/*
 * Takes a panel through building, showing and hiding; bringe and verstecke are the two places that
 * start a fade. Both raise generation_, by which the end of a fade-out recognises whether it is
 * still the newest request. The compositor is asked anew at every show and hide, so a change takes
 * effect at the next one.
 */
#include "Vokami/Panels/SchwebePanelSteuerung.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Vokami/Panels/PanelGlasKarte.h"
#include "Vokami/Panels/SchwebePanel.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <cmath>

SchwebePanelSteuerung::SchwebePanelSteuerung(Masse masse,
                                             std::shared_ptr<const Kompositor> kompositor,
                                             QObject* parent)
    : QObject(parent)
    , masse_(masse)
    , kompositor_(std::move(kompositor)) {}

SchwebePanelSteuerung::~SchwebePanelSteuerung() = default;

bool SchwebePanelSteuerung::mitKompositor() const {
    return kompositor_ && kompositor_->aktiv();
}

QPoint SchwebePanelSteuerung::mittig(const QRect& v, QSize g) {
    const double mitteX = v.x() + v.width() / 2.0;
    const double mitteY = v.y() + v.height() / 2.0;
    // 40 points above the middle (screen y grows downwards here).
    return {int(std::lround(mitteX - g.width() / 2.0)),
            int(std::lround(mitteY - g.height() / 2.0 - 40))};
}

void SchwebePanelSteuerung::baueFalls() {
    if (fenster_) return;
    auto inhalt = baueInhalt();
    inhalt->resize(masse_.fenster);
    fenster_ = std::make_unique<SchwebePanel>(inhalt.release());
    fenster_->resize(masse_.fenster);
    fenster_->setWindowOpacity(0);
}

void SchwebePanelSteuerung::positioniere() {
    const QScreen* schirm = QGuiApplication::primaryScreen();
    if (!schirm) return;
    // A panel still visible or fading keeps the place the user may have dragged it to.
    if (fenster_->isVisible() && fenster_->windowOpacity() > 0) return;
    fenster_->move(mittig(schirm->availableGeometry(), fenster_->size()));
}

void SchwebePanelSteuerung::bringe() {
    if (!fenster_) return;
    ++generation_;
    // Must come before the opacity is reset below: positioniere reads it to tell a panel still on
    // screen from a hidden one.
    positioniere();
    const bool weich = mitKompositor();
    const QSizeF f(masse_.fenster), k(masse_.karte);
    fenster_->setzeKarte(
        QRectF(QPointF((f.width() - k.width()) / 2, (f.height() - k.height()) / 2), k),
        PanelGlasKarte::radius, !weich);
    fenster_->setWindowOpacity(0);
    fenster_->show();
    fenster_->raise();
    fenster_->blende(1.0, weich ? einblendMs : 0);
    ueberwacht_ = true;
}

void SchwebePanelSteuerung::zeige() {
    baueFalls();
    bringe();
}

void SchwebePanelSteuerung::verstecke() {
    // Cleared at once, not when the fade ends, so a further Escape or click during the fade-out
    // starts no second one.
    ueberwacht_ = false;
    if (!fenster_) return;
    const quint64 meine = ++generation_;
    QPointer<SchwebePanelSteuerung> self(this);
    fenster_->blende(0.0, mitKompositor() ? ausblendMs : 0, [self, meine] {
        if (self && self->generation_ == meine && self->fenster_) self->fenster_->hide();
    });
}

void SchwebePanelSteuerung::escape() {
    if (ueberwacht_) verstecke();
}

void SchwebePanelSteuerung::klick(QPoint global) {
    if (!ueberwacht_ || !masse_.klickAussen || !fenster_) return;
    // Clicks on the card are the panel's own; its transparent margin counts as outside.
    const QSize rand = (masse_.fenster - masse_.karte) / 2;
    const QRect karte(fenster_->pos() + QPoint(rand.width(), rand.height()), masse_.karte);
    if (karte.contains(global)) return;
    verstecke();
}
