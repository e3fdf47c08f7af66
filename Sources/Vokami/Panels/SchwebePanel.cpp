/*
 * Hosts one view in a frameless window and bounds it in one of two ways: a mask that cuts the
 * window to the card, or an input region that leaves the drawn pixels alone.
 */
#include "Vokami/Panels/SchwebePanel.h"

#include <QEasingCurve>
#include <QPainterPath>
#include <QRegion>

SchwebePanel::SchwebePanel(QWidget* inhalt, std::unique_ptr<Eingabeform> eingabe)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint)
    , inhalt_(inhalt)
    , eingabe_(eingabe ? std::move(eingabe) : erzeugeEingabeform()) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    inhalt_->setParent(this);
    resize(inhalt_->size());
    inhalt_->move(0, 0);
}

SchwebePanel::~SchwebePanel() = default;

// Each branch also resets what the other one set, so the panel can switch between both states from
// one show to the next.
void SchwebePanel::setzeKarte(const QRectF& karte, double radius, bool opak) {
    QPainterPath form;
    form.addRoundedRect(karte, radius, radius);
    const QRegion region(form.toFillPolygon().toPolygon(), Qt::WindingFill);
    if (opak) {
        // The window's shape: it bounds what shows and what takes clicks alike.
        setMask(region);
        eingabe_->setze(winId(), {});
    } else {
        clearMask();
        eingabe_->setze(winId(), region);
    }
}

void SchwebePanel::blende(double ziel, int ms, std::function<void()> fertig) {
    QEasingCurve kurve(QEasingCurve::BezierSpline);
    // The control points of the familiar "ease" curve: a quick start and a long, slow end.
    kurve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1), QPointF(1, 1));
    blende_.starte(ziel, ms, kurve, std::move(fertig));
}
