#include "Vokami/Panels/CheatSheetView.h"

#include "Vokami/Malen/Kurven.h"
#include "Vokami/Malen/Zeit.h"
#include "Vokami/Panels/RenderModus.h"
#include "VokamiCore/Texte/Texte.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr Kurven::Feder spickzettelFeder{0.44, 0.74};

} // namespace

CheatSheetView::CheatSheetView(QWidget* parent)
    : QWidget(parent) {
    bild_.still = istRenderModus();
    bild_.solide = bild_.still;
    bild_.abschnitte = CheatSheetMaler::abschnitte(Texte::sprache());
    resize(CheatSheetMaler::groesse(bild_));
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    takt_.setInterval(16);
    connect(&takt_, &QTimer::timeout, this, [this] {
        update();
        if (Zeit::jetzt() - eingangStart_ > spickzettelFeder.dauer()) takt_.stop();
    });
}

CheatSheetView::~CheatSheetView() = default;

void CheatSheetView::setzeSolide(bool solide) {
    bild_.solide = solide || bild_.still;
    update();
}

std::optional<QRectF> CheatSheetView::schliessenKnopf() const {
    return CheatSheetMaler::layout(bild_).schliessen;
}

PanelKarte::Steuerung::Flaechen CheatSheetView::flaechen() const {
    return PanelKarte::Steuerung::aus(CheatSheetMaler::layout(bild_));
}

void CheatSheetView::paintEvent(QPaintEvent*) {
    bild_.abschnitte = CheatSheetMaler::abschnitte(Texte::sprache());
    bild_.eingang = bild_.still ? 1.0 : spickzettelFeder.wert(Zeit::jetzt() - eingangStart_);
    QPainter p(this);
    CheatSheetMaler::male(p, bild_);
}

void CheatSheetView::mousePressEvent(QMouseEvent* ereignis) {
    steuerung_.druecke(*this, *ereignis, flaechen(), bild_.still);
}

void CheatSheetView::mouseMoveEvent(QMouseEvent* ereignis) {
    if (steuerung_.bewege(*this, *ereignis, flaechen(), bild_.hoverSchliessen)) update();
}

void CheatSheetView::mouseReleaseEvent(QMouseEvent* ereignis) {
    if (steuerung_.lasse(*ereignis, flaechen())) onSchliessen();
}

void CheatSheetView::wheelEvent(QWheelEvent* ereignis) {
    if (steuerung_.rolle(*ereignis, flaechen(), bild_.still, bild_.scroll)) update();
}

void CheatSheetView::leaveEvent(QEvent*) {
    if (steuerung_.verlasse(bild_.hoverSchliessen)) update();
}

void CheatSheetView::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    if (bild_.still) return;
    eingangStart_ = Zeit::jetzt();
    takt_.start();
}

void CheatSheetView::hideEvent(QHideEvent* ereignis) {
    QWidget::hideEvent(ereignis);
    takt_.stop();
}
