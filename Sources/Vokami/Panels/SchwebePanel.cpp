#include "Vokami/Panels/SchwebePanel.h"

#include <QEasingCurve>
#include <QPainterPath>
#include <QRegion>
#include <QVariantAnimation>

SchwebePanel::SchwebePanel(QWidget* inhalt)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint)
    , inhalt_(inhalt) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    inhalt_->setParent(this);
    resize(inhalt_->size());
    inhalt_->move(0, 0);
}

SchwebePanel::~SchwebePanel() = default;

void SchwebePanel::setzeOpak(const QRectF& karte, double radius) {
    if (karte.isEmpty()) {
        clearMask();
        return;
    }
    QPainterPath form;
    form.addRoundedRect(karte, radius, radius);
    setMask(QRegion(form.toFillPolygon().toPolygon(), Qt::WindingFill));
}

void SchwebePanel::blende(double ziel, int ms, std::function<void()> fertig) {
    if (blende_) {
        blende_->stop();
        blende_->deleteLater();
        blende_ = nullptr;
    }
    if (ms <= 0) {
        setWindowOpacity(ziel);
        if (fertig) fertig();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(windowOpacity());
    animation->setEndValue(ziel);
    animation->setDuration(ms);
    QEasingCurve kurve(QEasingCurve::BezierSpline);
    kurve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1), QPointF(1, 1));
    animation->setEasingCurve(kurve);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& wert) { setWindowOpacity(wert.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this,
            [this, animation, fertig = std::move(fertig)] {
                if (blende_ == animation) blende_ = nullptr;
                animation->deleteLater();
                if (fertig) fertig();
            });
    blende_ = animation;
    animation->start();
}
