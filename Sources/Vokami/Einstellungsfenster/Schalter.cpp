/*
 * Paints a fixed-size button from its checked and enabled state alone, while the base class does
 * the toggling.
 */
#include "Vokami/Einstellungsfenster/Schalter.h"

#include "Vokami/Einstellungsfenster/Stil.h"

#include <QPainter>

Schalter::Schalter(const QString& beschreibung, QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setFixedSize(38, 22);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(beschreibung);
}

void Schalter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.5);
    const QRectF bahn(0.5, 0.5, width() - 1.0, height() - 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? Stil::akzent() : QColor::fromRgbF(1, 1, 1, 0.18));
    p.drawRoundedRect(bahn, bahn.height() / 2, bahn.height() / 2);
    const double d = height() - 4.0;
    // The knob is 18 wide and sits at x = 2 when off and 38 - 2 - 18 = 18 when on, which leaves
    // the same gap at either end.
    const double x = isChecked() ? width() - 2.0 - d : 2.0;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, 2.0, d, d));
}
