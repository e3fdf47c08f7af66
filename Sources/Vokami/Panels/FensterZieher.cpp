/*
 * Passes a left press on to the window manager as a window move; other buttons are accepted too,
 * but start nothing.
 */
#include "Vokami/Panels/FensterZieher.h"

#include <QMouseEvent>
#include <QWindow>

FensterZieher::FensterZieher(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

void FensterZieher::mousePressEvent(QMouseEvent* ereignis) {
    ereignis->accept();
    if (ereignis->button() != Qt::LeftButton) return;
    if (QWindow* w = window()->windowHandle()) w->startSystemMove();
}
