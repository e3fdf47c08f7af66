#include "Vokami/Panels/ErfolgeView.h"

#include "Vokami/Malen/Kurven.h"
#include "Vokami/Malen/Zeit.h"
#include "Vokami/Panels/ErfolgeMaler.h"
#include "Vokami/Panels/RenderModus.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr Kurven::Feder eingangFeder{0.44, 0.74};
constexpr double pulsDauer = 1.8;

} // namespace

ErfolgeView::ErfolgeView(StatistikSpeicher& statistik, QWidget* parent)
    : QWidget(parent)
    , statistik_(&statistik) {
    bild_.still = istRenderModus();
    bild_.solide = bild_.still;
    resize(ErfolgeMaler::fenster(bild_.still));
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    statistikKarte_.starte(-1e9);
    takt_.setInterval(16);
    connect(&takt_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&statistik, &StatistikSpeicher::werteGeaendert, this, &ErfolgeView::folgeStore);
    connect(&statistik, &StatistikSpeicher::spezialErreichtGeaendert, this,
            &ErfolgeView::folgeStore);
    folgeStore();
}

ErfolgeView::~ErfolgeView() = default;

void ErfolgeView::setzeSolide(bool solide) {
    bild_.solide = solide || bild_.still;
    update();
}

void ErfolgeView::folgeStore() {
    if (!statistik_) return;
    const StatistikWerte& w = statistik_->werte();
    bild_.werte = w;
    bild_.stand.roh = {w.woerter, w.sekundenGespart, w.streakTage, w.diktate};
    bild_.stand.spezial = statistik_->spezialErreicht();
    // Read on every change of the store, not observed by itself.
    bild_.stand.vokGelernt =
        statistik_->speicher()
            ? statistik_->speicher()->ganzzahlObjekt(QStringLiteral("statVokGelernt")).value_or(0)
            : 0;
    update();
}

std::optional<QRectF> ErfolgeView::schliessenKnopf() const {
    return ErfolgeMaler::layout(bild_).schliessen;
}

PanelKarte::Steuerung::Flaechen ErfolgeView::flaechen() const {
    return PanelKarte::Steuerung::aus(ErfolgeMaler::layout(bild_));
}

void ErfolgeView::aktualisiereZeit() {
    const double jetzt = Zeit::jetzt();
    bild_.eingang = bild_.still ? 1.0 : eingangFeder.wert(jetzt - eingangStart_);
    bild_.statistikAn = statistikKarte_.an(jetzt);
    bild_.statistikAtem = statistikKarte_.atem(jetzt);
    if (bild_.still) {
        bild_.puls = 0;
    } else {
        const double phase = std::max(0.0, jetzt - pulsStart_) / pulsDauer;
        const double runde = std::floor(phase);
        const double f = Kurven::easeInOut(phase - runde);
        bild_.puls = std::fmod(runde, 2.0) == 0 ? f : 1 - f;
    }
}

void ErfolgeView::paintEvent(QPaintEvent*) {
    aktualisiereZeit();
    QPainter p(this);
    ErfolgeMaler::male(p, bild_);
}

void ErfolgeView::mousePressEvent(QMouseEvent* ereignis) {
    steuerung_.druecke(*this, *ereignis, flaechen(), bild_.still);
}

void ErfolgeView::mouseMoveEvent(QMouseEvent* ereignis) {
    if (steuerung_.bewege(*this, *ereignis, flaechen(), bild_.hoverSchliessen)) update();
}

void ErfolgeView::mouseReleaseEvent(QMouseEvent* ereignis) {
    if (steuerung_.lasse(*ereignis, flaechen())) onSchliessen();
}

void ErfolgeView::wheelEvent(QWheelEvent* ereignis) {
    if (steuerung_.rolle(*ereignis, flaechen(), bild_.still, bild_.scroll)) update();
}

void ErfolgeView::leaveEvent(QEvent*) {
    if (steuerung_.verlasse(bild_.hoverSchliessen)) update();
}

void ErfolgeView::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    const double jetzt = Zeit::jetzt();
    if (!bild_.still) {
        eingangStart_ = jetzt;
        pulsStart_ = jetzt;
        takt_.start();
    }
    statistikKarte_.starte(jetzt);
    update();
}

void ErfolgeView::hideEvent(QHideEvent* ereignis) {
    QWidget::hideEvent(ereignis);
    takt_.stop();
}
