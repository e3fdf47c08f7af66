#include "Vokami/Panels/CheatSheetView.h"

#include "Vokami/Malen/Kurven.h"
#include "Vokami/Malen/Zeit.h"
#include "Vokami/Panels/RenderModus.h"
#include "VokamiCore/Texte/Texte.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr Kurven::Feder eingangFeder{0.44, 0.74};

} // namespace

CheatSheetView::CheatSheetView(QWidget* parent)
    : QWidget(parent) {
    bild_.still = istRenderModus();
    bild_.solide = bild_.still;
    bild_.abschnitte = CheatSheetMaler::abschnitte(Texte::sprache());
    resize(CheatSheetMaler::fenster);
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    takt_.setInterval(16);
    connect(&takt_, &QTimer::timeout, this, [this] {
        update();
        if (Zeit::jetzt() - eingangStart_ > eingangFeder.dauer()) takt_.stop();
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

void CheatSheetView::paintEvent(QPaintEvent*) {
    bild_.abschnitte = CheatSheetMaler::abschnitte(Texte::sprache());
    bild_.eingang = bild_.still ? 1.0 : eingangFeder.wert(Zeit::jetzt() - eingangStart_);
    QPainter p(this);
    CheatSheetMaler::male(p, bild_);
}

void CheatSheetView::mousePressEvent(QMouseEvent* ereignis) {
    if (ereignis->button() != Qt::LeftButton || bild_.still) return;
    const auto l = CheatSheetMaler::layout(bild_);
    if (l.kopf.contains(ereignis->position()) &&
        !(l.schliessen && l.schliessen->contains(ereignis->position())))
        zieher_.beginne(*this, ereignis->globalPosition());
}

void CheatSheetView::mouseMoveEvent(QMouseEvent* ereignis) {
    if (zieher_.bewege(*this, ereignis->globalPosition())) return;
    const auto knopf = schliessenKnopf();
    const bool drauf = knopf && knopf->contains(ereignis->position());
    if (drauf == bild_.hoverSchliessen) return;
    bild_.hoverSchliessen = drauf;
    update();
}

void CheatSheetView::mouseReleaseEvent(QMouseEvent* ereignis) {
    if (ereignis->button() != Qt::LeftButton) return;
    if (zieher_.beende()) return;
    const auto knopf = schliessenKnopf();
    if (knopf && knopf->contains(ereignis->position())) onSchliessen();
}

void CheatSheetView::wheelEvent(QWheelEvent* ereignis) {
    if (bild_.still) return;
    const double schritt = ereignis->pixelDelta().isNull() ? ereignis->angleDelta().y() / 120.0 * 48
                                                           : ereignis->pixelDelta().y();
    bild_.scroll =
        std::clamp(bild_.scroll - schritt, 0.0, CheatSheetMaler::layout(bild_).maxScroll);
    update();
    ereignis->accept();
}

void CheatSheetView::leaveEvent(QEvent*) {
    if (!bild_.hoverSchliessen) return;
    bild_.hoverSchliessen = false;
    update();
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
