// Typing rate and paste latency against real receivers on a private X server:
// the Qt sink (its own process) and a plain Xlib window. Every run is checked to arrive
// exact; a run that does not is reported as an error, never as a time.
#include "Fakes/FakeBarrierefreiheit.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/EchterFremdzugriff.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/TestUmgebung.h"
#include "Hilfen/X11Test.h"
#include "Hilfen/XlibSenke.h"
#include "Hilfen/XvfbSitzung.h"
#include "Vokami/Fremdzugriff/TextInserter.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {
// Dictation-like text: mostly ASCII, umlauts, punctuation, now and then a rarer character.
QString diktat(int laenge) {
    const QString satz = u"Grüße aus Köln – wir treffen uns um 9:30 Uhr im Café, "
                         u"danach geht's weiter (ca. 2½ Std.) 👍 "_qs;
    QString text;
    while (text.size() < laenge)
        text += satz;
    text.truncate(laenge);
    if (text.back().isHighSurrogate()) text.chop(1);
    return text;
}

struct Umgebung {
    FakeBarrierefreiheit ax;
    EchterFremdzugriff echt{ax};
    QtSenkeProzess qt{QtSenkeProzess::Art::text};
    XlibSenke xlib;
};

std::unique_ptr<Umgebung> dieUmgebung; // made and torn down by main, inside the app's life

Umgebung& umgebung() {
    return *dieUmgebung;
}

void TippenQt(benchmark::State& state) {
    auto& u = umgebung();
    const QString text = diktat(static_cast<int>(state.range(0)));
    u.qt.aktiviere();
    for (auto _ : state) {
        state.PauseTiming();
        u.qt.setze("");
        state.ResumeTiming();
        const auto z = TextInserter::tippe(u.echt.zugriff, text);
        if (!warteBis([&] { return z.erfuellt(); }, 60000) || !z.wert()->ausgefuehrt ||
            !u.qt.warteAufText(text, 60000)) {
            state.SkipWithError("Text kam nicht exakt an");
            break;
        }
    }
    state.counters["Zeichen/s"] =
        benchmark::Counter(double(text.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(TippenQt)->Arg(20)->Arg(200)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

// Each run after the injector has put the keymap back: one remap and settle included,
// as for the first piece of a dictation.
void TippenQtKalt(benchmark::State& state) {
    auto& u = umgebung();
    const QString text = diktat(static_cast<int>(state.range(0)));
    u.qt.aktiviere();
    for (auto _ : state) {
        state.PauseTiming();
        u.qt.setze("");
        QTest::qWait(600);
        state.ResumeTiming();
        const auto z = TextInserter::tippe(u.echt.zugriff, text);
        if (!warteBis([&] { return z.erfuellt(); }, 60000) || !z.wert()->ausgefuehrt ||
            !u.qt.warteAufText(text, 60000)) {
            state.SkipWithError("Text kam nicht exakt an");
            break;
        }
    }
    state.counters["Zeichen/s"] =
        benchmark::Counter(double(text.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(TippenQtKalt)->Arg(20)->Arg(200)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void TippenXlib(benchmark::State& state) {
    auto& u = umgebung();
    const QString text = diktat(static_cast<int>(state.range(0)));
    X11Test::aktiviere(u.xlib.fenster());
    for (auto _ : state) {
        u.xlib.leere();
        const auto z = TextInserter::tippe(u.echt.zugriff, text);
        if (!warteBis([&] { return z.erfuellt() && u.xlib.text() == text; }, 60000)) {
            state.SkipWithError("Text kam nicht exakt an");
            break;
        }
    }
    state.counters["Zeichen/s"] =
        benchmark::Counter(double(text.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(TippenXlib)->Arg(200)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

// From the call until the text shows in the receiving application (the 15 ms before
// Ctrl+V included); the restore 0.6 s later is outside the measurement.
void EinfuegenQt(benchmark::State& state) {
    auto& u = umgebung();
    const QString text = diktat(static_cast<int>(state.range(0)));
    u.qt.aktiviere();
    for (auto _ : state) {
        state.PauseTiming();
        u.qt.setze("");
        warteBis([&] { return u.echt.leihe.ausstehend() == 0; }, 5000);
        state.ResumeTiming();
        const auto r = warteAufAufgabe(TextInserter::fuegeEin(u.echt.zugriff, text, false, false));
        if (!r || !r->ausgefuehrt || !u.qt.warteAufText(text, 10000)) {
            state.SkipWithError("Einfügen kam nicht an");
            break;
        }
    }
}
BENCHMARK(EinfuegenQt)->Arg(200)->Arg(5000)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    TestUmgebung::richteEin();
    XvfbSitzung x;
    if (!x.laeuft()) return 1;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    dieUmgebung = std::make_unique<Umgebung>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    dieUmgebung.reset();
}
