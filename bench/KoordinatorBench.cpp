#include "Fakes/FakeAnzeigen.h"
#include "Fakes/FakeAudioRecorder.h"
#include "Fakes/FakeChatDienst.h"
#include "Fakes/FakeEinfueger.h"
#include "Fakes/FakePlaner.h"
#include "Fakes/FakeStreamDienst.h"
#include "Vokami/Koordinator/AufnahmeCoordinator.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

QByteArray sprache(double sekunden) {
    const int n = static_cast<int>(sekunden * 16000);
    QByteArray pcm(n * 2, Qt::Uninitialized);
    auto* s = reinterpret_cast<qint16*>(pcm.data());
    for (int i = 0; i < n; ++i)
        s[i] = static_cast<qint16>(0.3 * 32767 * std::sin(i * 2 * M_PI * 220 / 16000.0));
    return pcm;
}

} // namespace

// Key release to text in the application, with services that answer at once: what the
// coordinator itself adds beyond the fixed 80 ms tail (run on a fake clock here). One
// dictation per iteration, cleaned up by a plain call and pasted.
static void LoslassenBisText(benchmark::State& state) {
    FakePlaner planer;
    auto speicher = Speicher::imSpeicher();
    Einstellungen(speicher).setzeSoundAktiv(false);
    VerlaufStore verlauf(speicher);
    FakeAnzeigen anzeigen;
    FakeEinfueger einfueger;
    FakeChatDienst chat;
    std::vector<std::shared_ptr<FakeStreamDienst::Zustand>> streams;
    FakeAudioRecorder* rec = nullptr;
    AufnahmeDienste d;
    d.speicher = speicher;
    d.planer = &planer;
    d.verlauf = &verlauf;
    d.anzeigen = &anzeigen;
    d.einfueger = &einfueger;
    d.chat = &chat;
    d.recorder = [&rec] {
        auto r = std::make_unique<FakeAudioRecorder>();
        rec = r.get();
        return r;
    };
    d.stream = [&streams]() -> std::unique_ptr<StreamDienst> {
        streams.push_back(std::make_shared<FakeStreamDienst::Zustand>());
        return std::make_unique<FakeStreamDienst>(streams.back());
    };
    d.monotonMs = [&planer] { return static_cast<qint64>(planer.jetzt()); };
    AufnahmeCoordinator c(std::move(d));
    QObject taste;
    const QByteArray pcm = sprache(1.5);
    const QString transkript = QStringLiteral("das ist ein kleiner test der diktierfunktion");
    for (auto _ : state) {
        state.PauseTiming();
        einfueger.ereignisse.clear();
        c.starteAufnahme(Aufnahmemodus::diktat, &taste);
        rec->liefere(pcm);
        state.ResumeTiming();
        c.stoppeAufnahme(&taste);
        planer.vorspulen(AufnahmeCoordinator::nachlaufMs);
        streams.back()->liefereFinal(transkript);
        while (einfueger.ereignisse.isEmpty())
            QCoreApplication::processEvents();
        state.PauseTiming();
        while (c.laeuft())
            QCoreApplication::processEvents();
        planer.vorspulen(3000);
        state.ResumeTiming();
    }
}
BENCHMARK(LoslassenBisText)->Unit(benchmark::kMillisecond);
