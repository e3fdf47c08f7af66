/*
 * Passes each pointer event to the shared controller with the card's current areas, then repaints
 * or calls onSchliessen as its answer demands.
 */
#include "Vokami/Panels/PanelKartenView.h"

#include <QMouseEvent>
#include <QWheelEvent>

PanelKartenView::PanelKartenView(QWidget* parent)
    : QWidget(parent) {
    // Without tracking, moves arrive only while a button is held and the close button would not
    // light on hover.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PanelKartenView::setzeSolide(bool solide) {
    // The const covers only the struct; its reference members still write into the card's picture.
    const Zustand z = zustand();
    z.solide = solide || z.still;
    update();
}

void PanelKartenView::mousePressEvent(QMouseEvent* ereignis) {
    steuerung_.druecke(*this, *ereignis, flaechen(), zustand().still);
}

void PanelKartenView::mouseMoveEvent(QMouseEvent* ereignis) {
    if (steuerung_.bewege(*this, *ereignis, flaechen(), zustand().hoverSchliessen)) update();
}

void PanelKartenView::mouseReleaseEvent(QMouseEvent* ereignis) {
    if (steuerung_.lasse(*ereignis, flaechen())) onSchliessen();
}

void PanelKartenView::wheelEvent(QWheelEvent* ereignis) {
    const Zustand z = zustand();
    if (steuerung_.rolle(*ereignis, flaechen(), z.still, z.scroll)) update();
}

void PanelKartenView::leaveEvent(QEvent*) {
    if (steuerung_.verlasse(zustand().hoverSchliessen)) update();
}
