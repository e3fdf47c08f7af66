/*
 * Paints one sidebar row and turns pointer events into a hover tint and a click. Entering and
 * leaving set the target of the hover transition, and a 16 ms timer repaints the row until it has
 * ended; paintEvent hands the current strength to the static painter. The active state is a plain
 * flag set from outside: a click only calls tippen, so the row stays unmarked until setzeAktiv is
 * called.
 */
#include "Vokami/Einstellungsfenster/NavZeile.h"

#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Panels/Piktogramme.h"
#include "Vokami/Panels/RenderModus.h"
#include "VokamiCore/Texte/Texte.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using Farben::mitDeckkraft;
using Farben::srgb;

NavZeile::NavZeile(Kategorie kategorie, QWidget* parent)
    : QWidget(parent)
    , kategorie_(kategorie)
    , hover_(Uebergang::Zeitkurve{Uebergang::Zeitkurve::Art::easeOut, 0.1}) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(Texte::text(kategorie_.titelKey()));
    uhr_.start();
    bild_.setInterval(16);
    connect(&bild_, &QTimer::timeout, this, [this] {
        // Repaints first, so the tick on which the transition has ended still draws the final
        // tint.
        update();
        if (!hover_.laeuft(jetzt())) bild_.stop();
    });
}

// The height is 17 for the content between paddings of 8, 33 in all; the width is only a wish, as
// the row expands.
QSize NavZeile::sizeHint() const {
    return {190, 8 + 17 + 8};
}

double NavZeile::jetzt() const {
    return double(uhr_.nsecsElapsed()) / 1e9;
}

void NavZeile::setzeAktiv(bool aktiv) {
    if (aktiv_ == aktiv) return;
    aktiv_ = aktiv; // not animated
    update();
}

void NavZeile::setzeHover(bool an) {
    if (istRenderModus()) {
        hover_.springe(an);
    } else {
        hover_.setze(an, jetzt());
        bild_.start();
    }
    update();
}

void NavZeile::enterEvent(QEnterEvent*) {
    setzeHover(true);
}

void NavZeile::leaveEvent(QEvent*) {
    setzeHover(false);
    // A press still pending when the pointer leaves is dropped, so a later release does not count
    // as a click.
    gedrueckt_ = false;
}

void NavZeile::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) gedrueckt_ = true;
}

void NavZeile::mouseReleaseEvent(QMouseEvent* e) {
    // The whole padded row is the hit area, its empty right part included.
    const bool treffer = gedrueckt_ && e->button() == Qt::LeftButton && rect().contains(e->pos());
    // Reset before tippen runs, so whatever the callback sets off finds no press pending.
    gedrueckt_ = false;
    if (treffer && tippen) tippen();
}

void NavZeile::male(QPainter& p, QSizeF groesse, Kategorie kategorie, bool aktiv, double hover) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), groesse);
    // The active state wins over hover, so an active row shows no extra tint. On an inactive row a
    // half-faded hover of 0.5 gives white at 0.025.
    QColor grund = Farben::klar();
    if (aktiv)
        grund = mitDeckkraft(Stil::akzent(), 0.28);
    else if (hover > 0)
        grund = srgb(1, 1, 1, 0.05 * hover);
    if (grund.alpha() > 0) {
        QPainterPath form;
        form.setFillRule(Qt::WindingFill);
        form.addRoundedRect(r, 8, 8);
        p.fillPath(form, grund);
    }
    // The selection bar sits at the row's leading edge (the sidebar's inset keeps it clear
    // of the window border).
    if (aktiv) {
        QPainterPath balken;
        balken.setFillRule(Qt::WindingFill);
        // Centred vertically: in a row 33 high the bar runs from 8.5 to 24.5.
        balken.addRoundedRect(QRectF(0, r.center().y() - 8, 3, 16), 2, 2);
        p.fillPath(balken, Stil::akzent());
    }
    const QColor vorne = aktiv ? QColor(Qt::white) : srgb(0.68, 0.68, 0.68);
    const QFont schrift = Schrift::system(13);
    const double symbol = 14;
    // The pictogram is centred in a slot 18 wide that starts at 11, so its left edge is at 11 + 2
    // = 13.
    const QRectF feld(11 + (18 - symbol) / 2, r.center().y() - symbol / 2, symbol, symbol);
    Piktogramme::male(p, kategorie.symbol(), feld, vorne);
    p.setFont(schrift);
    p.setPen(vorne);
    // The title starts at 39, after the slot and a gap of 10, and ends 11 before the right edge; a
    // row 190 wide leaves it 140. The lower bound keeps the width from going negative in a very
    // narrow row.
    const QRectF text(11 + 18 + 10, 0, std::max(0.0, r.width() - 11 - 18 - 10 - 11), r.height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               Texte::text(kategorie.titelKey()));
    p.restore();
}

void NavZeile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    male(p, QSizeF(size()), kategorie_, aktiv_, hover_.wert(jetzt()));
}
