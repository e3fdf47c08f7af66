// Whether dictations leave anything ticking: the main thread's wake-ups per second (and
// CPU) of the idle real program after its start and after each of several series of
// dictations, once with the text typed as the clean-up streams and once pasted from the
// clipboard. Idle should look the same after any series as after the start (at most five
// wake-ups a second). Each figure is taken over ten seconds, three seconds after the last
// dictation's text arrived. VOKAMI_SERIEN and VOKAMI_SERIENLAENGE change the series.
#include "LeerlaufUmgebung.h"

#include "Hilfen/TestUmgebung.h"
#include "Hilfen/Warten.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr int ruheMs = 3000;

int ausUmgebung(const char* name, int standard) {
    bool ok = false;
    const int wert = qEnvironmentVariableIntValue(name, &ok);
    return ok && wert > 0 ? wert : standard;
}

const int serien = ausUmgebung("VOKAMI_SERIEN", 4);
const int serienLaenge = ausUmgebung("VOKAMI_SERIENLAENGE", 6);

// One program per insertion mode, started on first use and kept for its series.
std::map<bool, std::unique_ptr<LeerlaufUmgebung>> programme;

LeerlaufUmgebung* programm(bool zwischenablage) {
    auto& p = programme[zwischenablage];
    if (!p) {
        // Only one program runs at a time: the other mode's is done.
        programme.erase(!zwischenablage);
        p = std::make_unique<LeerlaufUmgebung>(
            QJsonObject{{"zwischenablageModus", QJsonObject{{"b", zwischenablage}}}});
    }
    return p->bereit() ? p.get() : nullptr;
}

// Arguments: the mode (0 typed, 1 pasted) and the series (0: right after the start).
void Leerlauf(benchmark::State& state) {
    LeerlaufUmgebung* u = programm(state.range(0) != 0);
    if (!u) {
        state.SkipWithError("Programm nicht gestartet");
        return;
    }
    const int ziel = int(state.range(1)) * serienLaenge;
    while (u->diktate < ziel)
        if (!u->diktiere()) {
            std::fprintf(stderr, "%s\n", qPrintable(u->vokami.logText()));
            state.SkipWithError("Diktat kam nicht an");
            return;
        }
    warteBis([] { return false; }, ruheMs);
    u->miss(state);
}

void Serien(benchmark::internal::Benchmark* b) {
    b->ArgNames({"zwischenablage", "serie"});
    for (int modus : {0, 1})
        for (int serie = 0; serie <= serien; ++serie)
            b->Args({modus, serie});
}
BENCHMARK(Leerlauf)->Apply(Serien)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    TestUmgebung::richteEin();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    programme.clear();
}
