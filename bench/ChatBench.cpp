#include "VokamiCore/Dienste/GroqChat.h"
#include "VokamiCore/Werkzeuge/TextFeldStrom.h"

#include <benchmark/benchmark.h>

namespace {
// An answer of n characters that mentions "<" early, so the reasoning patterns must run.
QString antwort(qsizetype n) {
    QString s = QStringLiteral("Wenn a < b gilt, dann ");
    while (s.size() < n)
        s += QStringLiteral("geht der Satz weiter, ");
    return s.left(n);
}
} // namespace

// Every streamed chunk recomputes the clean text over all that was received: this is the
// cost per chunk at a given answer length.
static void SauberProChunk(benchmark::State& state) {
    const QString text = antwort(state.range(0));
    for (auto _ : state) {
        const QString sauber = GroqChat::ohneDenkenRohtext(text);
        benchmark::DoNotOptimize(GroqChat::offenerTagAnfang(sauber));
    }
}
BENCHMARK(SauberProChunk)->Arg(500)->Arg(4000)->Arg(16000);

// A 4000-character "text" argument fed one character at a time.
static void TextFeldZeichenweise(benchmark::State& state) {
    const QString json = QStringLiteral("{\"text\":\"") + antwort(4000) + QStringLiteral("\"}");
    for (auto _ : state) {
        TextFeldStrom strom;
        qsizetype n = 0;
        for (const QChar c : json)
            n += strom.fuettere(QString(c)).size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(TextFeldZeichenweise);

BENCHMARK_MAIN();
