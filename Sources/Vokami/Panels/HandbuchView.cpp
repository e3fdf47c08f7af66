/*
 * Holds the section list, the choice and two scroll offsets in one picture, bild_, which the
 * handlers change before they schedule a repaint. The layout is asked for anew at each click,
 * wheel turn and row query, so it follows the current size and scroll.
 */
#include "Vokami/Panels/HandbuchView.h"

#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

HandbuchView::HandbuchView(QList<HandbuchAbschnitt> abschnitte, int auswahl,
                           std::shared_ptr<Speicher> speicher, QWidget* parent)
    : QWidget(parent)
    , speicher_(std::move(speicher)) {
    bild_.abschnitte = std::move(abschnitte);
    bild_.auswahl = auswahl;
    setMinimumSize(760, 540);
    resize(820, 580);
}

HandbuchView::~HandbuchView() = default;

QRectF HandbuchView::zeile(int index) const {
    const auto l = HandbuchMaler::layout(bild_, size());
    return index >= 0 && index < l.zeilen.size() ? l.zeilen[index] : QRectF();
}

// An index outside the list changes nothing. The detail offset starts again at 0, as it belonged
// to the section left behind.
void HandbuchView::waehle(int index) {
    if (index < 0 || index >= bild_.abschnitte.size()) return;
    bild_.auswahl = index;
    bild_.detailScroll = 0;
    update();
}

void HandbuchView::paintEvent(QPaintEvent*) {
    bild_.glas = Einstellungen(speicher_).lies(Einst::glasEffektAktiv);
    QPainter p(this);
    HandbuchMaler::male(p, bild_, size());
}

void HandbuchView::mouseReleaseEvent(QMouseEvent* ereignis) {
    if (ereignis->button() != Qt::LeftButton) return;
    const auto l = HandbuchMaler::layout(bild_, size());
    for (int i = 0; i < l.zeilen.size(); ++i)
        if (l.zeilen[i].contains(ereignis->position()) &&
            ereignis->position().x() < HandbuchMaler::seitenleiste) {
            waehle(i);
            return;
        }
}

void HandbuchView::wheelEvent(QWheelEvent* ereignis) {
    // Without a pixel delta, a wheel notch of 120 units moves 48 points; turned towards the user
    // (-120), it adds 48 to the offset.
    const double schritt = ereignis->pixelDelta().isNull() ? ereignis->angleDelta().y() / 120.0 * 48
                                                           : ereignis->pixelDelta().y();
    const auto l = HandbuchMaler::layout(bild_, size());
    // The inner max keeps clamp's bounds in order: content of 500 in a height of 580 allows only
    // offset 0.
    if (ereignis->position().x() < HandbuchMaler::seitenleiste)
        bild_.leisteScroll =
            std::clamp(bild_.leisteScroll - schritt, 0.0, std::max(0.0, l.leisteInhalt - height()));
    else
        bild_.detailScroll =
            std::clamp(bild_.detailScroll - schritt, 0.0, std::max(0.0, l.detailInhalt - height()));
    update();
    ereignis->accept();
}
