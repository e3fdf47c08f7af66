#include "Hilfen/TestUmgebung.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/XvfbSitzung.h"
#include "Plattform/X11/EigeneEingabe.h"
#include "Plattform/X11/X11Tastenlauscher.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

// From a key event entering the X server (XTest on a second connection) to the hotkey
// action arriving on the main thread: X server, listener thread, queued call, event loop.
// Goal: under 1 ms.
static void TasteBisHauptthread(benchmark::State& state) {
    XvfbSitzung x;
    if (!x.laeuft()) {
        state.SkipWithError("kein Xvfb");
        return;
    }
    EigeneEingabe eigene;
    X11Tastenlauscher lauscher(eigene);
    bool angekommen = false;
    QObject::connect(&lauscher, &X11Tastenlauscher::ausgeloest,
                     [&](const QList<HotkeyAktion>&) { angekommen = true; });
    lauscher.setzeRegeln({{59, 0, true}});
    if (!lauscher.starte()) {
        state.SkipWithError("kein Lauscher");
        return;
    }
    XTastatur tastatur;
    const int strg = tastatur.keycode("Control_L");

    auto miss = [&](bool runter) {
        angekommen = false;
        QElapsedTimer uhr;
        uhr.start();
        runter ? tastatur.druecke(strg) : tastatur.lasse(strg);
        while (!angekommen)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return double(uhr.nsecsElapsed()) / 1e9;
    };
    for (auto _ : state) {
        state.SetIterationTime(miss(true));
        state.PauseTiming();
        miss(false);
        state.ResumeTiming();
    }
}
BENCHMARK(TasteBisHauptthread)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    TestUmgebung::richteEin(); // the listener's log line stays out of the user's files
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
