/*
 * Measures the parsing of streamed answers without a network: an event-stream body goes through
 * the line reader in pieces, and ready-made JSON frames go through a transcript object. The input
 * is built before the timed loop, so only parsing counts. Each iteration makes a fresh parser, so
 * no state carries over from one pass to the next.
 */
#include "VokamiCore/Dienste/StreamTranskript.h"
#include "VokamiCore/Netz/SSEZeilenLeser.h"

#include <QByteArray>
#include <QList>

#include <benchmark/benchmark.h>

namespace {

// A streamed chat answer as a typical service sends it: one chunk object per increment.
QByteArray sseKoerper(int ereignisse) {
    QByteArray koerper;
    for (int i = 0; i < ereignisse; ++i) {
        koerper +=
            "data: "
            "{\"id\":\"chatcmpl-1\",\"object\":\"chat.completion.chunk\",\"choices\":[{\"index\":0,"
            "\"delta\":{\"content\":\" Wort";
        koerper += QByteArray::number(i);
        koerper += "\"},\"finish_reason\":null}]}\n\n";
        // A line starting with a colon is a comment in an event stream and carries no payload. It
        // follows events 0, 16, ... 992, so 1000 events bring 63 of them.
        if (i % 16 == 0) koerper += ": keep-alive\n\n";
    }
    koerper += "data: [DONE]\n\n";
    return koerper;
}

} // namespace

// Server-sent events as they arrive: the body fed in network-sized pieces.
static void SSEZeilen(benchmark::State& state) {
    const QByteArray koerper = sseKoerper(1000);
    const qsizetype stueck = state.range(0);
    qint64 nutzlasten = 0;
    for (auto _ : state) {
        SSEZeilenLeser leser;
        for (qsizetype pos = 0; pos < koerper.size(); pos += stueck) {
            // Pieces ignore line ends; at 64 bytes one event spans several. qMin shortens the last
            // piece, as sliced() must not reach past the end.
            leser.fuettere(QByteArrayView(koerper).sliced(pos, qMin(stueck, koerper.size() - pos)));
            // A large piece can complete many payloads and a small one none, so the reader is
            // drained after each.
            while (leser.hatNutzlast()) {
                benchmark::DoNotOptimize(leser.naechsteNutzlast());
                ++nutzlasten;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * koerper.size());
    // Already summed over all iterations, so it is not multiplied as the body size is.
    state.SetItemsProcessed(nutzlasten);
}
BENCHMARK(SSEZeilen)->Arg(64)->Arg(1400)->Arg(16384);

// Backend stream frames: mostly deltas, a segment now and then.
static void BackendRahmen(benchmark::State& state) {
    QList<QByteArray> rahmen;
    // Frames 19, 39, ... 199 are segments: 10 of the 200, the other 190 being deltas.
    for (int i = 0; i < 200; ++i)
        rahmen.append(i % 20 == 19 ? QByteArray("{\"segment\":\"x\"}")
                                   : "{\"delta\":\" wort" + QByteArray::number(i) + "\"}");
    for (auto _ : state) {
        StreamTranskript t;
        for (const auto& r : rahmen)
            benchmark::DoNotOptimize(t.backendRahmen(r));
    }
    state.SetItemsProcessed(state.iterations() * rahmen.size());
}
BENCHMARK(BackendRahmen);

// Deepgram results: interim results with a final one every few frames.
static void DeepgramRahmen(benchmark::State& state) {
    QList<QByteArray> rahmen;
    // Frames 3, 7, ... 199 are final, so three interim results precede each of the 50 final ones.
    for (int i = 0; i < 200; ++i)
        rahmen.append(
            "{\"type\":\"Results\",\"channel_index\":[0,1],\"duration\":0.9,\"start\":1.2,"
            "\"is_final\":" +
            QByteArray(i % 4 == 3 ? "true" : "false") +
            ",\"speech_final\":false,\"from_finalize\":false,\"channel\":{\"alternatives\":"
            "[{\"transcript\":\"das ist satz nummer " +
            QByteArray::number(i) +
            "\",\"confidence\":0.98,\"words\":[]}]},\"metadata\":{\"request_id\":\"abc\"}}");
    for (auto _ : state) {
        StreamTranskript t;
        for (const auto& r : rahmen)
            benchmark::DoNotOptimize(t.deepgramRahmen(r, false));
    }
    state.SetItemsProcessed(state.iterations() * rahmen.size());
}
BENCHMARK(DeepgramRahmen);

BENCHMARK_MAIN();
