/*
 * Holds the segments and the accent and hands them to the painter for measuring, drawing and the
 * card's outline. Content has to be set before the size is asked for, since the measure is taken
 * from the stored segments.
 */
#include "Vokami/Overlays/Diff/DiffBoxView.h"

#include "Vokami/Malen/Renderlauf.h"
#include "Vokami/Overlays/Diff/DiffBoxMaler.h"

#include <QPainter>

#include <cmath>

DiffBoxView::DiffBoxView(std::shared_ptr<const Kompositor> kompositor)
    : OverlayFenster(std::move(kompositor))
    , akzent_(DiffBoxMaler::akzent()) {
    setWindowTitle(QStringLiteral("Vokami Diff"));
}

void DiffBoxView::setzeInhalt(QList<WortDiff::Segment> segmente, QColor akzent) {
    segmente_ = std::move(segmente);
    akzent_ = akzent;
    update();
}

QSize DiffBoxView::passendeGroesse() const {
    const QSizeF g = DiffBoxMaler::groesse(segmente_);
    return {int(std::ceil(g.width())), int(std::ceil(g.height()))};
}

bool DiffBoxView::renderModus() {
    return Renderlauf::aktiv();
}

void DiffBoxView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode writes the transparency itself; blended normally, a clear fill would leave the
    // old pixels.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DiffBoxMaler::male(p, QSizeF(size()), segmente_, akzent_, renderModus() || solide());
}

// Centred in the current size just as the drawn card is, so the two coincide after a resize.
QPainterPath DiffBoxView::opakeForm() const {
    return DiffBoxMaler::kartenForm(DiffBoxMaler::karte(QSizeF(size()), segmente_));
}
