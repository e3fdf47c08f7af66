#include "VokamiCore/Audio/AudioAnalyse.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Audio/PegelGlaetter.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

QByteArray sprachaehnlich(qsizetype bytes) {
    QByteArray d(bytes, '\0');
    for (qsizetype i = 0; i + 1 < bytes; i += 2) {
        const auto s = static_cast<std::int16_t>(8000 * std::sin(i * 0.037) * std::sin(i * 0.0011));
        d[i] = static_cast<char>(s & 0xff);
        d[i + 1] = static_cast<char>((s >> 8) & 0xff);
    }
    return d;
}

} // namespace

// What the capture thread does per chunk (level, then append under the session's lock),
// one iteration = one second of 16 kHz audio in chunks of range(0) bytes. The time per
// iteration is the cost per second of audio; 10 ms would be 1 % of a core. The buffer
// grows as in a real recording and starts afresh every five minutes of audio.
static void ChunkPfadProAudiosekunde(benchmark::State& state) {
    const auto groesse = static_cast<qsizetype>(state.range(0));
    const QByteArray chunk = sprachaehnlich(groesse);
    const qsizetype chunksProSekunde = 32000 / groesse;
    auto sitzung = std::make_shared<Diktatsitzung>(Aufnahmemodus::diktat, nullptr, nullptr);
    int sekunden = 0;
    for (auto _ : state) {
        for (qsizetype i = 0; i < chunksProSekunde; ++i) {
            benchmark::DoNotOptimize(AudioAnalyse::pegel(chunk));
            sitzung->haengeAn(chunk);
        }
        if (++sekunden == 300) {
            state.PauseTiming();
            sitzung->leerePCM();
            sekunden = 0;
            state.ResumeTiming();
        }
    }
}
// 1600 bytes: the 50 ms chunks Qt delivers from PulseAudio; 2730: 1365-frame chunks.
BENCHMARK(ChunkPfadProAudiosekunde)->Arg(1600)->Arg(2730)->Unit(benchmark::kMicrosecond);

// The main-thread side of each level: one smoother step.
static void PegelGlaetten(benchmark::State& state) {
    PegelGlaetter g(0.5f, 0.12f);
    float x = 0;
    for (auto _ : state) {
        x = x > 0.9f ? 0.0f : x + 0.05f;
        benchmark::DoNotOptimize(g.schiebe(x));
    }
}
BENCHMARK(PegelGlaetten);

BENCHMARK_MAIN();
