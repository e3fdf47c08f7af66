/*
 * Shows the cheat sheet and plays its entrance. showEvent notes the start time and starts a timer
 * whose ticks request repaints; paintEvent turns the elapsed time into the spring's value and
 * hands the whole Bild to CheatSheetMaler. In render mode the timer never starts and the card is
 * painted in its final state.
 */
#include "Vokami/Panels/CheatSheetView.h"

#include "Vokami/Malen/Kurven.h"
#include "Vokami/Malen/Zeit.h"
#include "Vokami/Panels/RenderModus.h"
#include "VokamiCore/Texte/Texte.h"

#include <QPainter>

namespace {

constexpr Kurven::Feder spickzettelFeder{0.44, 0.74};

} // namespace

CheatSheetView::CheatSheetView(QWidget* parent)
    : PanelKartenView(parent) {
    bild_.still = istRenderModus();
    bild_.solide = bild_.still;
    bild_.abschnitte = CheatSheetMaler::abschnitte(Texte::sprache());
    // The size depends on still and on the sections, so both must be set before this.
    resize(CheatSheetMaler::groesse(bild_));
    takt_.setInterval(16);
    connect(&takt_, &QTimer::timeout, this, [this] {
        // The repaint is requested before the check, so the tick that stops the timer still brings
        // the settled state to the screen.
        update();
        if (Zeit::jetzt() - eingangStart_ > spickzettelFeder.dauer()) takt_.stop();
    });
}

CheatSheetView::~CheatSheetView() = default;

PanelKarte::Steuerung::Flaechen CheatSheetView::flaechen() const {
    return PanelKarte::Steuerung::aus(CheatSheetMaler::layout(bild_));
}

PanelKartenView::Zustand CheatSheetView::zustand() {
    return {bild_.still, bild_.solide, bild_.hoverSchliessen, bild_.scroll};
}

void CheatSheetView::paintEvent(QPaintEvent*) {
    bild_.abschnitte = CheatSheetMaler::abschnitte(Texte::sprache());
    bild_.eingang = bild_.still ? 1.0 : spickzettelFeder.wert(Zeit::jetzt() - eingangStart_);
    QPainter p(this);
    CheatSheetMaler::male(p, bild_);
}

void CheatSheetView::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    if (bild_.still) return;
    eingangStart_ = Zeit::jetzt();
    takt_.start();
}

void CheatSheetView::hideEvent(QHideEvent* ereignis) {
    QWidget::hideEvent(ereignis);
    // A hidden view needs no ticks; the next showEvent plays the entrance from the start.
    takt_.stop();
}
