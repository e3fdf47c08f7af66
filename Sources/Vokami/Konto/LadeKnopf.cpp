/*
 * A button that swaps its label for a turning arc while a request runs. takt_ only asks for
 * repaints, about 30 a second; the angle comes from the time uhr_ has measured, so late ticks do
 * not slow the turning.
 */
#include "Vokami/Konto/LadeKnopf.h"

#include "Vokami/Konto/KontoStil.h"

#include <QPainter>

#include <cmath>

LadeKnopf::LadeKnopf(QWidget* parent)
    : QPushButton(parent) {
    KontoStil::hauptKnopf(this);
    takt_.setInterval(33);
    connect(&takt_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void LadeKnopf::setzeBeschriftung(const QString& text) {
    beschriftung_ = text;
    if (!laeuft_) setText(text);
}

void LadeKnopf::setzeLaeuft(bool laeuft) {
    // Repeated calls with the same value must not restart the clock, or the arc would jump back to
    // its start.
    if (laeuft_ == laeuft) return;
    laeuft_ = laeuft;
    setText(laeuft ? QString() : beschriftung_);
    if (laeuft) {
        uhr_.start();
        takt_.start();
    } else {
        takt_.stop();
    }
    update();
}

void LadeKnopf::maleKreisel(QPainter& p, const QRectF& r, const QColor& farbe, double t) {
    const double d = std::min(r.width(), r.height());
    const QRectF kreis(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor schwach = farbe;
    schwach.setAlphaF(0.25f);
    p.setPen(QPen(schwach, 2.0));
    // Half of the 2-wide pen lies outside the path; the inset of 1 keeps it within the square.
    p.drawEllipse(kreis.adjusted(1, 1, -1, -1));
    p.setPen(QPen(farbe, 2.0, Qt::SolidLine, Qt::RoundCap));
    // One turn per second; Qt counts angles in sixteenths of a degree.
    const int start = int(std::lround(-std::fmod(t, 1.0) * 360.0 * 16.0));
    // The arc spans 100 degrees. Negative starts run clockwise: t = 0.25 gives -1440, a quarter
    // turn.
    p.drawArc(kreis.adjusted(1, 1, -1, -1), start, 100 * 16);
    p.restore();
}

void LadeKnopf::paintEvent(QPaintEvent* ereignis) {
    QPushButton::paintEvent(ereignis);
    if (!laeuft_) return;
    QPainter p(this);
    const QRectF r(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16);
    maleKreisel(p, r, QColor(10, 24, 36), uhr_.elapsed() / 1000.0);
}
