#include "Vokami/Panels/ErfolgeView.h"

#include "Vokami/Malen/Kurven.h"
#include "Vokami/Malen/Raster/Malfaden.h"
#include "Vokami/Malen/Takt.h"
#include "Vokami/Malen/Zeit.h"
#include "Vokami/Panels/ErfolgeMaler.h"
#include "Vokami/Panels/RenderModus.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Statistik/Erfolge.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr Kurven::Feder eingangFeder{0.44, 0.74};
constexpr double pulsDauer = 1.8;
// Up and down twice, then the reached tiles rest unlit, as in the still picture.
constexpr int pulsRunden = 4;
// After the entrance only the statistics strip and the reached tiles move, slowly: a few
// frames a second are enough, and only they are painted again.
constexpr int erfolgeAtemIntervallMs = 100;
constexpr int erfolgeAtemRand = 14; // glow and float beyond the strip and the tiles

} // namespace

ErfolgeView::ErfolgeView(StatistikSpeicher& statistik, QWidget* parent)
    : PanelKartenView(parent)
    , statistik_(&statistik) {
    bild_.still = istRenderModus();
    bild_.solide = bild_.still;
    resize(ErfolgeMaler::fenster(bild_.still));
    statistikKarte_.starte(-1e9);
    takt_.setInterval(16);
    connect(&takt_, &QTimer::timeout, this, [this] {
        update();
        pruefeTakt();
    });
    atemTakt_.setInterval(erfolgeAtemIntervallMs);
    connect(&atemTakt_, &QTimer::timeout, this, [this] {
        update(atemBereich());
        pruefeTakt();
    });
    connect(&statistik, &StatistikSpeicher::werteGeaendert, this, &ErfolgeView::folgeStore);
    connect(&statistik, &StatistikSpeicher::spezialErreichtGeaendert, this,
            &ErfolgeView::folgeStore);
    folgeStore();
}

ErfolgeView::~ErfolgeView() = default;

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
    pruefeTakt();
}

QRegion ErfolgeView::atemBereich() const {
    const ErfolgeMaler::Layout l = ErfolgeMaler::layout(bild_);
    const auto mitRand = [](const QRectF& r) {
        return r.toAlignedRect().adjusted(-erfolgeAtemRand, -erfolgeAtemRand, erfolgeAtemRand,
                                          erfolgeAtemRand);
    };
    // Beside the card nothing moves (its content is clipped to it): repainting there would
    // only draw the card's shadow again.
    QRegion r;
    r += mitRand(l.statistik).intersected(l.karte.adjusted(1, 0, -1, 0).toAlignedRect());
    const auto& katalog = Erfolge::katalog();
    for (int i = 0; i < katalog.size() && i < l.kacheln.size(); ++i)
        if (ErfolgKachel::erreicht(katalog[i], bild_.stand) && l.kacheln[i].intersects(l.raster))
            r += mitRand(l.kacheln[i]).intersected(l.raster.toAlignedRect());
    return r;
}

bool ErfolgeView::trittEin(double jetzt) const {
    return jetzt - eingangStart_ < eingangFeder.dauer();
}

void ErfolgeView::pruefeTakt() {
    const double jetzt = Zeit::jetzt();
    const bool sichtbar = isVisible() && !bild_.still;
    const bool eingang = sichtbar && trittEin(jetzt);
    const bool bewegt =
        statistikKarte_.bewegtSich(jetzt) || jetzt - pulsStart_ < pulsRunden * pulsDauer;
    const bool atmet = sichtbar && !eingang && bewegt && !atemBereich().isEmpty();
    Takt::schalte(takt_, eingang);
    // The last frame shows the rest state.
    if (!atmet && atemTakt_.isActive()) update();
    Takt::schalte(atemTakt_, atmet);
}

PanelKarte::Steuerung::Flaechen ErfolgeView::flaechen() const {
    return PanelKarte::Steuerung::aus(ErfolgeMaler::layout(bild_));
}

PanelKartenView::Zustand ErfolgeView::zustand() {
    return {bild_.still, bild_.solide, bild_.hoverSchliessen, bild_.scroll};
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
        bild_.puls = phase >= pulsRunden ? 0 : std::fmod(runde, 2.0) == 0 ? f : 1 - f;
    }
}

void ErfolgeView::paintEvent(QPaintEvent* ereignis) {
    aktualisiereZeit();
    const bool eingangsbild = !bild_.still && trittEin(Zeit::jetzt());
    const QRect r = ereignis->rect();
    bild_.bereich = r == rect() ? QRectF() : QRectF(r);
    // The window is translucent: Qt has cleared what it repaints, so the frame painted on a
    // clear image is copied over it as it is. The image has the pixels of the device painted
    // on, which for a rendering into a picture need not be the screen's.
    QPainter p(this);
    const qreal dpr = std::max(1e-3, std::abs(p.deviceTransform().m11()));
    const QSize pixel = (QSizeF(r.size()) * dpr).toSize();
    if (frame_.size() != pixel) frame_ = QImage(pixel, QImage::Format_ARGB32_Premultiplied);
    frame_.setDevicePixelRatio(dpr);
    Malfaden::male([&] {
        frame_.fill(Qt::transparent);
        QPainter m(&frame_);
        // Placed through window and viewport: the painters below read the world transform
        // as the card's own (its entrance), in window coordinates.
        m.setWindow(r);
        m.setViewport(QRect(QPoint(0, 0), r.size()));
        ErfolgeMaler::male(m, bild_, eingangsbild ? &eingangsbilder_ : nullptr);
    });
    if (!eingangsbild) eingangsbilder_ = {}; // no memory held once the card is in
    bild_.bereich = QRectF();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& teil : ereignis->region())
        p.drawImage(teil, frame_,
                    QRectF(QPointF(teil.topLeft() - r.topLeft()) * dpr, QSizeF(teil.size()) * dpr));
}

void ErfolgeView::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    const double jetzt = Zeit::jetzt();
    if (!bild_.still) {
        eingangStart_ = jetzt;
        // Reached tiles start pulsing once the card has come in: while it enters it is
        // drawn from a picture of its tiles at rest.
        pulsStart_ = jetzt + eingangFeder.dauer();
    }
    statistikKarte_.starte(jetzt);
    update();
    pruefeTakt();
}

void ErfolgeView::hideEvent(QHideEvent* ereignis) {
    QWidget::hideEvent(ereignis);
    takt_.stop();
    atemTakt_.stop();
}
