#include "Vokami/Panels/SchwebePanel.h"

#include <QEasingCurve>
#include <QPainterPath>
#include <QRegion>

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
    QEasingCurve kurve(QEasingCurve::BezierSpline);
    kurve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1), QPointF(1, 1));
    blende_.starte(ziel, ms, kurve, std::move(fertig));
}
