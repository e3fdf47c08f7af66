/*
 * Fixes its size and lets the stored function paint the whole rectangle, or nothing if that
 * function is empty.
 */
#include "Vokami/Einrichtung/Malfeld.h"

#include <QPainter>

Malfeld::Malfeld(QSize groesse, Maler maler, QWidget* parent)
    : QWidget(parent)
    , maler_(std::move(maler)) {
    setFixedSize(groesse);
}

void Malfeld::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (maler_) maler_(p, QRectF(rect()));
}
