#include "Fakes/FakeAufnahmeDienste.h"
#include "Vokami/Koordinator/AufnahmeCoordinator.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <benchmark/benchmark.h>

#include <cmath>

// Key release to text in the application, with services that answer at once: what the
// coordinator itself adds beyond the fixed 80 ms tail (run on a fake clock here). One
// dictation per iteration, cleaned up by a plain call and pasted.
static void LoslassenBisText(benchmark::State& state) {
    FakeAufnahmeDienste f;
    Einstellungen(f.speicher).setze(Einst::soundAktiv, false);
    AufnahmeDienste d = f.dienste();
    AufnahmeCoordinator c(std::move(d));
    QObject taste;
    const QByteArray pcm = sprachton(1.5);
    const QString transkript = QStringLiteral("das ist ein kleiner test der diktierfunktion");
    for (auto _ : state) {
        state.PauseTiming();
        f.einfueger.ereignisse.clear();
        c.starteAufnahme(Aufnahmemodus::diktat, &taste);
        f.rec().liefere(pcm);
        state.ResumeTiming();
        c.stoppeAufnahme(&taste);
        f.planer.vorspulen(AufnahmeCoordinator::nachlaufMs);
        f.stream().liefereFinal(transkript);
        while (f.einfueger.ereignisse.isEmpty())
            QCoreApplication::processEvents();
        state.PauseTiming();
        while (c.laeuft())
            QCoreApplication::processEvents();
        f.planer.vorspulen(3000);
        state.ResumeTiming();
    }
}
BENCHMARK(LoslassenBisText)->Unit(benchmark::kMillisecond);
