/*
 * Paints a selectable tile and fades its selection. setzeAktiv gives the transition a new target
 * and starts a 16 ms timer; each tick asks for a repaint, and paintEvent passes the transition's
 * value at that moment to the static painter, which blends its colours by it. The transition's
 * target is also the selection state, so no separate flag can drift from it. Clicks and keys only
 * run aktion; the tile does not select itself.
 */
#include "Vokami/Einstellungsfenster/ModusKnopf.h"

#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Panels/RenderModus.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>

using Farben::mitDeckkraft;
using Farben::srgb;

namespace {

// Blends each channel linearly, alpha included: t = 0 gives aus, t = 1 gives an. Between alphas of
// 0.04 and 0.18, t = 0.5 gives 0.11.
QColor mische(const QColor& aus, const QColor& an, double t) {
    const auto k = [t](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(float(k(aus.redF(), an.redF())), float(k(aus.greenF(), an.greenF())),
                            float(k(aus.blueF(), an.blueF())), float(k(aus.alphaF(), an.alphaF())));
}

constexpr double icon = 30, abstand = 9, innen = 16, titelPixel = 12.5;

} // namespace

ModusKnopf::ModusKnopf(Icon icon, QString titel, QWidget* parent)
    : QWidget(parent)
    , icon_(std::move(icon))
    , titel_(std::move(titel))
    , aktiv_(Uebergang::Zeitkurve{Uebergang::Zeitkurve::Art::easeOut, 0.15}) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(titel_);
    uhr_.start();
    bild_.setInterval(16);
    connect(&bild_, &QTimer::timeout, this, [this] {
        // Repaints before the check, so the tick that finds the transition finished still draws
        // its end state.
        update();
        if (!aktiv_.laeuft(jetzt())) bild_.stop();
    });
}

double ModusKnopf::jetzt() const {
    return double(uhr_.nsecsElapsed()) / 1e9;
}

// The wider of icon and title sets the width; a title 50 wide gives 50 + 2 * 16 = 82. Rounding up
// keeps fractions of a pixel from cutting the text.
QSize ModusKnopf::sizeHint() const {
    const QFontMetricsF m(Schrift::system(titelPixel, Schrift::Gewicht::mittel));
    return {int(std::ceil(std::max(icon, m.horizontalAdvance(titel_)) + 2 * innen)),
            int(std::ceil(innen + icon + abstand + m.height() + innen))};
}

// The width may shrink to 30 + 32 = 62, whatever the title needs; the height may not shrink.
QSize ModusKnopf::minimumSizeHint() const {
    return {int(icon + 2 * innen), sizeHint().height()};
}

void ModusKnopf::setzeAktiv(bool aktiv) {
    // Compares with the target, not the value reached so far, so a repeated call during a fade
    // does not restart it.
    if (aktiv_.ziel() == aktiv) return;
    // A tile that is not visible jumps to its end state, so a selection set before showing does
    // not fade in afterwards.
    if (istRenderModus() || !isVisible()) {
        aktiv_.springe(aktiv);
    } else {
        aktiv_.setze(aktiv, jetzt());
        bild_.start();
    }
    update();
}

void ModusKnopf::male(QPainter& p, QSizeF groesse, const Icon& iconForm, const QString& titel,
                      double a) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), groesse);
    QPainterPath kachel;
    kachel.setFillRule(Qt::WindingFill);
    kachel.addRoundedRect(r, 13, 13);
    p.fillPath(kachel, mische(srgb(1, 1, 1, 0.04), mitDeckkraft(Stil::akzent(), 0.18), a));
    QPainterPath rand;
    rand.setFillRule(Qt::WindingFill);
    // Inset by half the pen's width so that the rim lies fully inside the tile; the radius shrinks
    // by the same 0.5 to follow the fill's corners.
    rand.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 12.5, 12.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(mische(srgb(1, 1, 1, 0.08), mitDeckkraft(Stil::akzent(), 0.65), a), 1));
    p.drawPath(rand);

    const QFont schrift = Schrift::system(titelPixel, Schrift::Gewicht::mittel);
    const QFontMetricsF m(schrift);
    const double hoehe = icon + abstand + m.height();
    // Icon, gap and title are centred as one block: with text 15 high it measures 54, which leaves
    // 16 above it in a tile 86 high.
    const double oben = (r.height() - hoehe) / 2;
    const QRectF feld(r.center().x() - icon / 2, oben, icon, icon);
    if (iconForm) {
        QPainterPath form = iconForm(feld);
        form.setFillRule(Qt::WindingFill);
        QPainterPathStroker strich;
        strich.setWidth(1.8);
        strich.setCapStyle(Qt::RoundCap);
        strich.setJoinStyle(Qt::RoundJoin);
        // The stroke becomes a path of its own, so the glow and the icon on top of it share one
        // shape.
        const QPainterPath umriss = strich.createStroke(form);
        // The glow is clear when inactive.
        if (a > 0) Schatten::male(p, umriss, mitDeckkraft(Stil::akzent(), 0.6 * a), 5);
        p.fillPath(umriss, mische(srgb(1, 1, 1, 0.55), Stil::akzent(), a));
    }
    p.setFont(schrift);
    p.setPen(mische(srgb(1, 1, 1, 0.6), QColor(Qt::white), a));
    p.drawText(QRectF(r.left() + 4, oben + icon + abstand, r.width() - 8, m.height()),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, titel);
    p.restore();
}

void ModusKnopf::paintEvent(QPaintEvent*) {
    QPainter p(this);
    male(p, QSizeF(size()), icon_, titel_, aktiv_.wert(jetzt()));
}

void ModusKnopf::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) gedrueckt_ = true;
}

void ModusKnopf::mouseReleaseEvent(QMouseEvent* e) {
    // The left button must go down on the tile and come up inside it; dragging out before the
    // release cancels the click.
    const bool treffer = gedrueckt_ && e->button() == Qt::LeftButton && rect().contains(e->pos());
    gedrueckt_ = false;
    if (treffer && aktion) aktion();
}

void ModusKnopf::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) && aktion)
        aktion();
    else
        QWidget::keyPressEvent(e);
}
