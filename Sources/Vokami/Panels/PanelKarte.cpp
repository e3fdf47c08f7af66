/*
 * Gives the panel cards one geometry, one way of painting their frame and one handling of the
 * pointer. A Buehne spans the painting of the content; the close badge follows once it is gone,
 * since its clip would cut the badge off. Steuerung holds only the drag, while hover and scroll
 * belong to the caller and come in by reference.
 */
#include "Vokami/Panels/PanelKarte.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Panels/HoverInfo.h"
#include "Vokami/Panels/PanelGlasKarte.h"
#include "Vokami/Panels/Piktogramme.h"
#include "VokamiCore/Texte/Texte.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace PanelKarte {

QRectF kopf(const QRectF& karte) {
    return {karte.left(), karte.top(), karte.width(), kopfHoehe};
}

std::optional<QRectF> schliessen(const QRectF& kopf, bool still) {
    if (still) return std::nullopt;
    return QRectF(kopf.right() - 18 - 16, kopf.center().y() - 8, 16, 16);
}

// At 0 the content is transparent, 22 points low and at 0.9 of its size; at 1 nothing is changed.
// Only the opacity is clamped, so a value of 1.1 would lift the card 2.2 points above its place.
void stelleEingang(QPainter& p, const QRectF& karte, double eingang) {
    const double s = 0.9 + 0.1 * eingang;
    const QPointF anker(karte.center().x(), karte.bottom());
    p.setOpacity(p.opacity() * std::clamp(eingang, 0.0, 1.0));
    p.translate(0, 22 * (1 - eingang));
    p.translate(anker);
    p.scale(s, s);
    p.translate(-anker);
}

// Saves the painter twice, once before the entrance and once before the clip. The glass is painted
// between them because its shadow lies outside the card.
Buehne::Buehne(QPainter& p, const QRectF& karte, double eingang, bool solide, const QRectF& bereich)
    : p_(p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    stelleEingang(p, karte, eingang);
    PanelGlasKarte::male(p, karte, solide, bereich);
    p.save();
    p.setClipPath(PanelGlasKarte::form(karte));
}

// Undoes both saves of the constructor, so p must outlive this object and saves made in between
// must be balanced.
Buehne::~Buehne() {
    p_.restore();
    p_.restore();
}

void maleKopfRand(QPainter& p, const QRectF& karte, const QRectF& kopf,
                  const std::optional<QRectF>& schliessen, bool hover) {
    if (schliessen) {
        const double f = hover ? 1.0 : 0.0;
        p.save();
        // Combined with the current transform, so the cross keeps following the card's entrance.
        p.setTransform(HoverInfo::skalierung(*schliessen, f), true);
        Piktogramme::male(p, QStringLiteral("xmark"), schliessen->adjusted(2, 2, -2, -2),
                          HoverInfo::aufgehellt(Farben::srgb(1, 1, 1, 0.55), f));
        p.restore();
    }
    p.fillRect(QRectF(karte.left(), kopf.bottom(), karte.width(), 1), Farben::srgb(1, 1, 1, 0.12));
}

void maleSchliessenHinweis(QPainter& p, const std::optional<QRectF>& schliessen, bool hover,
                           QSizeF fenster) {
    if (schliessen && hover)
        HoverInfo::maleBadge(p, *schliessen, Texte::text(QStringLiteral("hover.schliessen")), true,
                             QRectF(QPointF(0, 0), fenster));
}

void Steuerung::druecke(QWidget& w, const QMouseEvent& e, const Flaechen& f, bool still) {
    if (e.button() != Qt::LeftButton || still) return;
    // A press on the close button starts no drag, leaving its release free to count as a click.
    if (f.kopf.contains(e.position()) && !(f.schliessen && f.schliessen->contains(e.position())))
        zieher_.beginne(w, e.globalPosition());
}

bool Steuerung::bewege(QWidget& w, const QMouseEvent& e, const Flaechen& f, bool& hover) {
    // While the drag takes the move, hover keeps its value.
    if (zieher_.bewege(w, e.globalPosition())) return false;
    const bool drauf = f.schliessen && f.schliessen->contains(e.position());
    if (drauf == hover) return false;
    hover = drauf;
    return true;
}

bool Steuerung::lasse(const QMouseEvent& e, const Flaechen& f) {
    if (e.button() != Qt::LeftButton) return false;
    if (zieher_.beende()) return false;
    return f.schliessen && f.schliessen->contains(e.position());
}

bool Steuerung::rolle(QWheelEvent& e, const Flaechen& f, bool still, double& scroll) {
    if (still) return false;
    const double schritt =
        e.pixelDelta().isNull() ? e.angleDelta().y() / 120.0 * 48 : e.pixelDelta().y();
    // maxScroll must not be negative, as clamp needs ordered bounds.
    scroll = std::clamp(scroll - schritt, 0.0, f.maxScroll);
    e.accept();
    return true;
}

bool Steuerung::verlasse(bool& hover) {
    if (!hover) return false;
    hover = false;
    return true;
}

} // namespace PanelKarte
