// Paint time of one overlay frame, as the window's paint event spends it (offscreen
// raster, 1 device pixel per point). The default look and the pill run at 60 frames a
// second, where 2.5 % of a core is 417 µs; the other HUD styles at 30, where 5 % is 1,667 µs.
#include "Hilfen/StehendeWoerter.h"
#include "Vokami/Malen/Raster/Weichzeichner.h"
#include "Vokami/Overlays/Glas/GlasFlaeche.h"
#include "Vokami/Overlays/HUD/HUDMaler.h"
#include "Vokami/Overlays/HUD/HUDVorschau.h"
#include "Vokami/Overlays/Live/LiveBoxMaler.h"
#include "Vokami/Overlays/Live/WortBandVerlauf.h"

#include <QPainter>
#include <QStringList>

#include <cmath>
#include <cstring>

#include <benchmark/benchmark.h>

namespace {

// Frames of the HUD from time t on, schritt seconds apart; stelle sets what moves besides.
void maleHUD(benchmark::State& state, HUDBild b, double schritt = 1.0 / 60, double t = 1000,
             void (*stelle)(HUDBild&) = nullptr) {
    QImage bild(QSize(360, 180), QImage::Format_ARGB32_Premultiplied);
    HUDMaler::Zwischenbilder zwischen; // kept by the window from frame to frame
    for (auto _ : state) {
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        b.t = (t += schritt);
        if (stelle) stelle(b);
        HUDMaler::male(p, QSizeF(bild.size()), b, zwischen);
    }
}

HUDBild aufnahme() {
    HUDBild b;
    b.vizAktiv = true;
    b.vizDeckkraft = 1;
    b.level = 0.6;
    return b;
}

void BM_HUDAufnahme(benchmark::State& state) {
    maleHUD(state, aufnahme());
}

void BM_HUDVerarbeitung(benchmark::State& state) {
    HUDBild b = aufnahme();
    b.progress = 1;
    maleHUD(state, b);
}

void BM_HUDGesperrt(benchmark::State& state) {
    HUDBild b = aufnahme();
    b.sperre = 1;
    maleHUD(state, b);
}

// Every other HUD style, in the recording look (argument 0) and the processing look (1),
// at their 30 frames a second.
void BM_HUDStil(benchmark::State& state) {
    HUDBild b = aufnahme();
    b.stil = HUDStil::alle()[qsizetype(state.range(0))];
    b.progress = double(state.range(1));
    state.SetLabel(b.stil.rohwert().toStdString());
    maleHUD(state, b, 1.0 / 30);
}

// The HUD's own frame of a style (argument: its index) through the preview's states: its
// colour, its simulated level and its morph swinging at its 15 frames a second. The
// yardstick for BM_HUDVorschau, which draws the same states on the preview's wider canvas.
void BM_HUDImVorschauLauf(benchmark::State& state) {
    HUDBild b = aufnahme();
    b.stil = HUDStil::alle()[qsizetype(state.range(0))];
    b.palette = HUDPalette(QColor(0x4f, 0xb4, 0xff));
    state.SetLabel(b.stil.rohwert().toStdString());
    maleHUD(state, b, HUDVorschau::bildIntervallMs / 1000.0, 0, [](HUDBild& jetzt) {
        jetzt.level = HUDVorschau::level(jetzt.t);
        jetzt.progress = HUDVorschau::progress(jetzt.t);
    });
}

// The settings page's preview of a style (argument: its index) at the width the settings
// window gives it, on the window's surface, one frame per iteration at its own rate, its
// morph swinging. Over that opaque ground a frame covers all of its image, which the
// window keeps from frame to frame: nothing clears it first.
void BM_HUDVorschau(benchmark::State& state) {
    const HUDStil stil = HUDStil::alle()[qsizetype(state.range(0))];
    state.SetLabel(stil.rohwert().toStdString());
    QImage bild(QSize(730, HUDVorschau::hoehe), QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    HUDVorschau::Zwischenbilder zwischen;
    for (auto _ : state) {
        QPainter p(&bild);
        HUDVorschau::male(p, QSizeF(bild.size()), stil, QColor(0x4f, 0xb4, 0xff), 1.0,
                          t += HUDVorschau::bildIntervallMs / 1000.0, zwischen,
                          GlasFlaeche::deckend(GlasFlaeche::Material::unterFenster, true));
    }
}

// The pill standing, one frame per iteration at 60 frames a second.
void malePille(benchmark::State& state, LiveBoxBild& b) {
    QImage bild(QSize(680, 200), QImage::Format_ARGB32_Premultiplied);
    double t = 1000;
    LiveBoxMaler::Zwischenbilder zwischen;
    for (auto _ : state) {
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        b.zeit = (t += 1.0 / 60);
        LiveBoxMaler::male(p, QSizeF(bild.size()), b, zwischen);
    }
}

void BM_Pille(benchmark::State& state) {
    LiveBoxBild b;
    b.woerter = stehendeWoerter(QStringLiteral("eins zwei drei vier fünf sechs sieben acht"),
                                LiveBoxMaler::bandBreite, LiveBoxMaler::schriftGroesse);
    b.leer = false;
    malePille(state, b);
}

// The same pill while words keep arriving: the newest slides in (enlarged, rising) and the
// one before it changes its text, and every half second a word is new to the band.
void BM_PilleWachsend(benchmark::State& state) {
    const QStringList worte = QStringLiteral("eins zwei drei vier fünf sechs sieben acht neun "
                                             "zehn elf zwölf dreizehn vierzehn fünfzehn")
                                  .split(' ');
    LiveBoxBild b;
    b.leer = false;
    QImage bild(QSize(680, 200), QImage::Format_ARGB32_Premultiplied);
    double t = 1000;
    qsizetype n = 0;
    LiveBoxMaler::Zwischenbilder zwischen;
    for (auto _ : state) {
        b.zeit = (t += 1.0 / 60);
        const double seit = std::fmod(t, 0.5) / 0.5;
        if (seit < 1.0 / 30) ++n;
        QStringList jetzt;
        for (qsizetype i = 0; i < 8; ++i)
            jetzt.append(worte[(n + i) % worte.size()] + QString::number((n + i) / worte.size()));
        b.woerter = stehendeWoerter(jetzt.join(' '), LiveBoxMaler::bandBreite,
                                    LiveBoxMaler::schriftGroesse);
        b.woerter.last().eintritt = seit;
        b.woerter.last().anteil = seit;
        WortBandEintrag& davor = b.woerter[b.woerter.size() - 2];
        davor.alterText = davor.text.left(davor.text.size() - 1);
        davor.textMisch = seit;
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        LiveBoxMaler::male(p, QSizeF(bild.size()), b, zwischen);
    }
}

// The pill with a 1 MiB word behind the newest one (a transcript without spaces): the band
// lays out and blurs only what it shows, so a frame costs what BM_Pille's does.
void BM_PilleRiesigesWort(benchmark::State& state) {
    WortBandVerlauf verlauf(LiveBoxMaler::bandBreite, LiveBoxMaler::schriftGroesse);
    verlauf.aktualisiere({{1, QString(1 << 20, QChar(u'w'))}, {2, QStringLiteral("danach")}}, 0);
    LiveBoxBild b;
    b.woerter = verlauf.eintraege(1000);
    b.leer = false;
    malePille(state, b);
}

// The blur alone, on layers as the settings preview blurs them each frame: the wide glow
// layer in colour, the small one, and the wide one in white. Restoring the layer is part
// of each iteration.
void BM_Weichzeichner(benchmark::State& state) {
    struct Fall {
        QSize groesse;
        double sigma;
        bool weiss;
    };
    const Fall faelle[] = {
        {{380, 80}, 2.5, false}, {{166, 46}, 3.2, false}, {{380, 80}, 2.5, true}};
    const Fall& f = faelle[state.range(0)];
    QImage vorlage(f.groesse, QImage::Format_ARGB32_Premultiplied);
    vorlage.fill(Qt::transparent);
    {
        QPainter p(&vorlage);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 40; ++i) {
            const QColor c = f.weiss ? QColor(255, 255, 255, 40 + i * 5)
                                     : QColor::fromHsv(i * 37 % 360, 200, 255, 60 + i * 4);
            p.setBrush(c);
            p.drawEllipse(QPointF(20 + (i * 53) % (f.groesse.width() - 40),
                                  12 + (i * 29) % (f.groesse.height() - 24)),
                          4.0 + i % 7, 3.0 + i % 5);
        }
    }
    QImage bild = vorlage.copy();
    for (auto _ : state) {
        std::memcpy(bild.bits(), vorlage.constBits(), std::size_t(vorlage.sizeInBytes()));
        Weichzeichner::weichzeichne(bild, f.sigma);
        benchmark::DoNotOptimize(bild.constBits());
    }
}

} // namespace

BENCHMARK(BM_Weichzeichner)
    ->DenseRange(0, 2, 1)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_HUDAufnahme)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_HUDVerarbeitung)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_HUDGesperrt)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_HUDStil)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 10, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_HUDVorschau)
    ->DenseRange(0, 10, 1)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_HUDImVorschauLauf)
    ->DenseRange(0, 10, 1)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_Pille)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PilleWachsend)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PilleRiesigesWort)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
