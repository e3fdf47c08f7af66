#include "VokamiCore/Verarbeitung/WortDiff.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {
// A dictation of n words and a clean-up of it: every seventh word changed, every
// thirteenth dropped, a comma here and there.
std::pair<QString, QString> diktat(int n) {
    static const char* const woerter[] = {
        "also",    "ich",        "würde", "sagen", "dass",        "wir", "morgen", "das",
        "Projekt", "besprechen", "und",   "dann",  "entscheiden", "wie", "es",     "weitergeht"};
    QStringList roh, ergebnis;
    for (int i = 0; i < n; ++i) {
        const QString w = QString::fromUtf8(woerter[(i * 7 + i / 16) % 16]);
        roh << w;
        if (i % 13 == 5) continue;
        if (i % 7 == 3)
            ergebnis << w.toUpper();
        else
            ergebnis << (i % 11 == 0 ? w + "," : w);
    }
    return {roh.join(' '), ergebnis.join(' ')};
}

void BM_WortDiff(benchmark::State& state) {
    const auto [roh, ergebnis] = diktat(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(WortDiff::vergleiche(roh, ergebnis));
}

// Worst case for the table: no word in common.
void BM_WortDiffOhneGemeinsames(benchmark::State& state) {
    QStringList a, b;
    for (int i = 0; i < state.range(0); ++i)
        a << QStringLiteral("a%1").arg(i), b << QStringLiteral("b%1").arg(i);
    const QString roh = a.join(' '), ergebnis = b.join(' ');
    for (auto _ : state)
        benchmark::DoNotOptimize(WortDiff::vergleiche(roh, ergebnis));
}
} // namespace

BENCHMARK(BM_WortDiff)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WortDiffOhneGemeinsames)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
