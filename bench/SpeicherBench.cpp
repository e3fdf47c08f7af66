#include "VokamiCore/Einstellungen/Speicher.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Settings are read on every access, so reads must stay cheap.
static void LesenGanzzahl(benchmark::State& state) {
    auto s = Speicher::imSpeicher();
    s->setzeGanzzahl("startVerzoegerungMs", 500);
    for (auto _ : state)
        benchmark::DoNotOptimize(s->ganzzahlObjekt("startVerzoegerungMs"));
}
BENCHMARK(LesenGanzzahl);

// What one settings change costs its caller: the snapshot handed to the writer thread.
static void SchreibenUebergabe(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    auto s = Speicher::oeffne("bench");
    for (int i = 0; i < 60; ++i)
        s->setzeText(QString("k%1").arg(i), QString(200, 'x'));
    qint64 i = 0;
    for (auto _ : state)
        s->setzeGanzzahl("zaehler", ++i);
    Speicher::warteAufSchreiber();
}
BENCHMARK(SchreibenUebergabe);

// A change until it is on disk (encoded, written, synced, renamed): what the writer thread
// spends, which no caller waits for.
static void SchreibenBisAufDiePlatte(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    auto s = Speicher::oeffne("bench-platte");
    for (int i = 0; i < 60; ++i)
        s->setzeText(QString("k%1").arg(i), QString(200, 'x'));
    qint64 i = 0;
    for (auto _ : state) {
        s->setzeGanzzahl("zaehler", ++i);
        Speicher::warteAufSchreiber();
    }
}
BENCHMARK(SchreibenBisAufDiePlatte)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
