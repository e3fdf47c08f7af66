#include "Vokami/Overlays/HUD/HUDVorschau.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Takt.h"
#include "Vokami/Malen/Zeit.h"
#include "Vokami/Overlays/HUD/EnergyViz.h"
#include "Vokami/Overlays/HUD/HUDAltViz.h"
#include "Vokami/Overlays/HUD/HUDPalette.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

HUDVorschau::HUDVorschau(HUDStil stil, QColor farbe, double groesse, QWidget* parent)
    : QWidget(parent)
    , stil_(stil)
    , farbe_(std::move(farbe))
    , groesse_(groesse) {
    setFixedHeight(hoehe);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    takt_.setInterval(16);
    takt_.setTimerType(Qt::PreciseTimer);
    connect(&takt_, &QTimer::timeout, this, [this] {
        // Scrolled out of its page: no frames until a paint shows it again.
        if (visibleRegion().isEmpty())
            takt_.stop();
        else
            update();
    });
}

void HUDVorschau::setzeGroesse(double groesse) {
    groesse_ = groesse;
    update();
}

void HUDVorschau::setzeStil(HUDStil stil) {
    stil_ = stil;
    update();
}

void HUDVorschau::setzeFarbe(const QColor& farbe) {
    farbe_ = farbe;
    update();
}

HUDStil HUDVorschau::stilAus(const QString& rohwert) {
    return HUDStil::ausRohwert(rohwert).value_or(HUDStil::energie);
}

double HUDVorschau::level(double t) {
    return (std::sin(2.3 * t) * 0.5 + 0.5) * 0.34 + 0.32;
}

double HUDVorschau::progress(double t) {
    return 0.5 - std::cos(0.6 * t) * 0.5;
}

void HUDVorschau::male(QPainter& p, QSizeF bereich, HUDStil stil, const QColor& farbe,
                       double groesse, double t) {
    const QRectF rahmen(QPointF(0, 0), bereich);
    QPainterPath form;
    form.setFillRule(Qt::WindingFill);
    form.addRoundedRect(rahmen, eckRadius, eckRadius);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(form);
    p.fillPath(form, Farben::srgb(0, 0, 0, 0.28));

    // The drawing fills the whole preview, scaled about its centre; no edge masks here.
    p.save();
    const QPointF mitte = rahmen.center();
    p.translate(mitte);
    p.scale(groesse, groesse);
    p.translate(-mitte);
    const HUDPalette palette(farbe);
    if (stil == HUDStil::energie)
        EnergyViz{progress(t), level(t), t, palette}.male(p, bereich);
    else
        HUDAltViz{stil, progress(t), level(t), t, palette}.male(p, bereich);
    p.restore();

    // The outline is centred on the edge, so its outer half is clipped away.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Farben::srgb(1, 1, 1, 0.08), 1));
    p.drawPath(form);
    p.restore();
}

void HUDVorschau::paintEvent(QPaintEvent*) {
    QPainter p(this);
    male(p, QSizeF(size()), stil_, farbe_, groesse_, Zeit::jetzt());
    if (!takt_.isActive()) pruefeTakt();
}

void HUDVorschau::pruefeTakt() {
    // A window behind others, minimised or hidden shows nothing new: no frames.
    Takt::schalte(takt_, isVisible() && isActiveWindow() && !visibleRegion().isEmpty());
}

void HUDVorschau::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    pruefeTakt();
}

void HUDVorschau::hideEvent(QHideEvent* ereignis) {
    QWidget::hideEvent(ereignis);
    pruefeTakt();
}

bool HUDVorschau::event(QEvent* ereignis) {
    const bool erledigt = QWidget::event(ereignis);
    // The window's activation reaches its visible children as these two.
    if (ereignis->type() == QEvent::WindowActivate || ereignis->type() == QEvent::WindowDeactivate)
        pruefeTakt();
    return erledigt;
}
