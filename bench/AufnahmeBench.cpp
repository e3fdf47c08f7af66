// Capture on a busy machine: a known signal played in real time into the microphone of a
// private sound server, captured through the program's own path (the recorder on its
// thread, each chunk's level posted to the main thread, the chunk appended to the
// dictation's buffer) and compared sample by sample. Sample n of the signal carries
// 1 + n mod 65535, so every sample says where it belongs and silence (0) is told apart:
//   Verlorene_Samples   signal samples missing from the capture (a jump forward)
//   Wiederholte_Samples samples captured twice (a jump back)
//   Stille_ms           silence inside the signal: the playback ran dry, nothing was lost
//   Versatzwechsel      how often the capture's offset to the signal changed (0: constant)
//   Fehlend_Ende        samples of the signal's end not captured at all
//   Max_Chunkabstand_ms the longest pause between two chunks on the capture thread
// Each iteration is one capture of the whole signal; the figures are sums over them.
// Arguments: last (0 idle, 1 two busy processes per core and a disk writer, see `Last`),
// the playback's latency in ms (30 as the tests play speech; larger keeps the player from
// running dry, so what remains is the capture's).
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/TestUmgebung.h"
#include "Hilfen/Warten.h"
#include "Last.h"
#include "Plattform/AudioRecorder.h"
#include "Plattform/MikrofonFehler.h"
#include "VokamiCore/Audio/AudioAnalyse.h"
#include "VokamiCore/Audio/Diktatsitzung.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

namespace {

using Uhr = std::chrono::steady_clock;

constexpr int rate = 16000;
constexpr qint64 periode = 65535;
constexpr qint64 signalSamples = 12 * rate;

quint16 wertAn(qint64 n) {
    return static_cast<quint16>(1 + n % periode);
}

// The signal as a 16 kHz mono s16le WAV.
bool schreibeSignal(const QString& pfad) {
    QByteArray d(44 + signalSamples * 2, '\0');
    auto* p = reinterpret_cast<uchar*>(d.data());
    const auto u32 = [&](int bei, quint32 v) { qToLittleEndian<quint32>(v, p + bei); };
    const auto u16 = [&](int bei, quint16 v) { qToLittleEndian<quint16>(v, p + bei); };
    std::memcpy(p, "RIFF", 4);
    u32(4, static_cast<quint32>(d.size() - 8));
    std::memcpy(p + 8, "WAVEfmt ", 8);
    u32(16, 16);
    u16(20, 1);
    u16(22, 1);
    u32(24, rate);
    u32(28, rate * 2);
    u16(32, 2);
    u16(34, 16);
    std::memcpy(p + 36, "data", 4);
    u32(40, static_cast<quint32>(signalSamples * 2));
    for (qint64 n = 0; n < signalSamples; ++n)
        qToLittleEndian<quint16>(wertAn(n), p + 44 + n * 2);
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(d) == d.size();
}

struct Vergleich {
    bool signalGefunden = false;
    qint64 fehlendAnfang = 0; // the first signal sample captured was not the first played
    qint64 verloren = 0;
    qint64 wiederholt = 0;
    qint64 stille = 0; // zero samples inside the signal
    qint64 versatzwechsel = 0;
    qint64 fehlendEnde = 0;
};

// Walks the capture: each non-zero sample names its place in the signal.
Vergleich vergleiche(const QByteArray& pcm) {
    Vergleich v;
    const qint64 anzahl = pcm.size() / 2;
    const auto* s = reinterpret_cast<const uchar*>(pcm.constData());
    const auto lies = [&](qint64 i) { return qFromLittleEndian<quint16>(s + 2 * i); };
    qint64 i = 0;
    while (i < anzahl && lies(i) == 0)
        ++i;
    if (i == anzahl) return v;
    v.signalGefunden = true;
    qint64 ort = lies(i) - 1; // the signal position of the last sample seen
    v.fehlendAnfang = ort;
    qint64 stilleLauf = 0;
    for (++i; i < anzahl; ++i) {
        const quint16 w = lies(i);
        if (w == 0) {
            ++stilleLauf;
            continue;
        }
        if (stilleLauf > 0) {
            // Silence followed by the signal again: inserted, not a loss.
            v.stille += stilleLauf;
            ++v.versatzwechsel;
            stilleLauf = 0;
        }
        const qint64 schritt = ((w - 1) - ort % periode + periode) % periode;
        if (schritt == 1) {
            ++ort;
        } else if (schritt == 0 || schritt > periode / 2) {
            const qint64 zurueck = schritt == 0 ? 0 : periode - schritt;
            v.wiederholt += zurueck + 1;
            ort -= zurueck;
            ++v.versatzwechsel;
        } else {
            v.verloren += schritt - 1;
            ort += schritt;
            ++v.versatzwechsel;
        }
    }
    v.fehlendEnde = std::max<qint64>(0, signalSamples - 1 - ort);
    return v;
}

struct Umgebung {
    PulseSitzung pulse;
    QTemporaryDir ordner;
    QString wav;
    bool bereit = false;

    Umgebung() {
        wav = ordner.path() + QStringLiteral("/signal.wav");
        bereit = pulse.laeuft() && ordner.isValid() && schreibeSignal(wav);
    }
};

std::unique_ptr<Umgebung> dieUmgebung; // made and torn down by main, inside the app's life

// One capture of the whole signal, as the program captures a dictation.
struct Lauf {
    std::shared_ptr<Diktatsitzung> sitzung =
        std::make_shared<Diktatsitzung>(Aufnahmemodus::diktat, nullptr, nullptr);
    std::mutex sperre;
    std::optional<Uhr::time_point> letzterChunk;
    double maxAbstandMs = 0;
    std::atomic<qint64> samples{0};
    std::atomic<int> pegelZugestellt{0};
};

std::optional<QString> nimmAuf(Lauf& lauf, int latenzMs) {
    QObject empfaenger;
    auto recorder = erzeugeAudioRecorder();
    recorder->onChunk = [&lauf, &empfaenger](const QByteArray& chunk) {
        const auto jetzt = Uhr::now();
        {
            std::lock_guard g(lauf.sperre);
            if (lauf.letzterChunk)
                lauf.maxAbstandMs = std::max(
                    lauf.maxAbstandMs,
                    std::chrono::duration<double, std::milli>(jetzt - *lauf.letzterChunk).count());
            lauf.letzterChunk = jetzt;
        }
        benchmark::DoNotOptimize(AudioAnalyse::messen(chunk, rate).rms);
        QMetaObject::invokeMethod(
            &empfaenger, [&lauf] { ++lauf.pegelZugestellt; }, Qt::QueuedConnection);
        lauf.sitzung->haengeAn(chunk);
        lauf.samples += chunk.size() / 2;
    };
    try {
        recorder->starte(QString());
    } catch (const MikrofonFehler& e) {
        return QString::fromUtf8(e.what());
    }
    // The capture runs before the signal starts, so its beginning must arrive whole.
    if (!warteBis([&] { return lauf.samples > rate / 10; }, 30000)) {
        recorder->stoppe();
        return QStringLiteral("keine Chunks");
    }
    QProcess wiedergabe;
    wiedergabe.setProcessEnvironment(dieUmgebung->pulse.umgebung());
    wiedergabe.start(QStringLiteral("paplay"),
                     {QStringLiteral("--latency-msec=%1").arg(latenzMs),
                      QStringLiteral("--device=micsink"), dieUmgebung->wav});
    const bool gespielt =
        wiedergabe.waitForStarted(10000) &&
        warteBis([&] { return wiedergabe.state() == QProcess::NotRunning; }, 120000) &&
        wiedergabe.exitStatus() == QProcess::NormalExit && wiedergabe.exitCode() == 0;
    // Half a second more, counted in captured audio.
    const qint64 ziel = lauf.samples + rate / 2;
    warteBis([&] { return lauf.samples >= ziel; }, 30000);
    recorder->stoppe();
    // The levels still queued reach the main thread before the receiver goes.
    QCoreApplication::processEvents();
    if (!gespielt) return QStringLiteral("Wiedergabe fehlgeschlagen");
    return std::nullopt;
}

void Aufnahme(benchmark::State& state) {
    const bool unterLast = state.range(0) != 0;
    const int latenzMs = static_cast<int>(state.range(1));
    std::optional<Last> last;
    if (unterLast) last.emplace(dieUmgebung->ordner.path());
    Vergleich summe;
    double maxAbstand = 0;
    qint64 ohneSignal = 0;
    for (auto _ : state) {
        Lauf lauf;
        if (const auto fehler = nimmAuf(lauf, latenzMs)) {
            state.SkipWithError(fehler->toStdString().c_str());
            break;
        }
        const Vergleich v = vergleiche(lauf.sitzung->kopiePCM());
        if (!v.signalGefunden) ++ohneSignal;
        summe.fehlendAnfang += v.fehlendAnfang;
        summe.verloren += v.verloren;
        summe.wiederholt += v.wiederholt;
        summe.stille += v.stille;
        summe.versatzwechsel += v.versatzwechsel;
        summe.fehlendEnde += v.fehlendEnde;
        maxAbstand = std::max(maxAbstand, lauf.maxAbstandMs);
    }
    last.reset();
    state.counters["Verlorene_Samples"] = double(summe.verloren + summe.fehlendAnfang);
    state.counters["Wiederholte_Samples"] = double(summe.wiederholt);
    state.counters["Stille_ms"] = double(summe.stille) * 1000.0 / rate;
    state.counters["Versatzwechsel"] = double(summe.versatzwechsel);
    state.counters["Fehlend_Ende"] = double(summe.fehlendEnde);
    state.counters["Ohne_Signal"] = double(ohneSignal);
    state.counters["Max_Chunkabstand_ms"] = maxAbstand;
}
BENCHMARK(Aufnahme)
    ->ArgNames({"last", "latenz"})
    ->Args({0, 30})
    ->Args({1, 30})
    ->Args({1, 1000})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    TestUmgebung::richteEin();
    QCoreApplication app(argc, argv);
    dieUmgebung = std::make_unique<Umgebung>();
    if (!dieUmgebung->bereit) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dieUmgebung.reset();
}
