// Paint time of one overlay frame, as the window's paint event spends it (offscreen
// raster, 1 device pixel per point). At 60 frames a second, 2.5 % of a core is 417 µs.
#include "Hilfen/StehendeWoerter.h"
#include "Vokami/Overlays/HUDMaler.h"
#include "Vokami/Overlays/LiveBoxMaler.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void maleHUD(benchmark::State& state, HUDBild b) {
    QImage bild(QSize(360, 180), QImage::Format_ARGB32_Premultiplied);
    double t = 1000;
    HUDMaler::Zwischenbilder zwischen; // kept by the window from frame to frame
    for (auto _ : state) {
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        b.t = (t += 1.0 / 60);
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

// Every other HUD style, in the recording look (argument 0) and the processing look (1).
void BM_HUDStil(benchmark::State& state) {
    HUDBild b = aufnahme();
    b.stil = HUDStil::alle()[qsizetype(state.range(0))];
    b.progress = double(state.range(1));
    state.SetLabel(b.stil.rohwert().toStdString());
    maleHUD(state, b);
}

void BM_Pille(benchmark::State& state) {
    LiveBoxBild b;
    b.woerter = stehendeWoerter(QStringLiteral("eins zwei drei vier fünf sechs sieben acht"),
                                LiveBoxMaler::bandBreite, LiveBoxMaler::schriftGroesse);
    b.leer = false;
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

} // namespace

BENCHMARK(BM_HUDAufnahme)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_HUDVerarbeitung)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_HUDGesperrt)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_HUDStil)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 10, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_Pille)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
