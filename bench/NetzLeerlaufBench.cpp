// The real program idle against a backend whose every answer is endless (the pre-connected
// socket floods small transcript deltas): its peak memory over the run and how long SIGTERM
// takes to end it. Run it on the plain build for the real figures; a sanitizer build adds
// its own overhead to both.
#include "Gegenstellen/StoerGegenstelle.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/TestUmgebung.h"
#include "Hilfen/VokamiProzess.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XvfbSitzung.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using V = StoerGegenstelle::Verhalten;

// `feld` is the label with its colon. From "VmRSS:   12345 kB" the label is cut, the padding
// trimmed and the first word taken: 12345. The result is -1 for pid 0, an unreadable status file
// or a label that is not there.
qint64 statusKB(qint64 pid, const char* feld) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid == 0 || !status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& z : status.readAll().split('\n'))
        if (z.startsWith(feld))
            return z.mid(qstrlen(feld)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

static void LeerlaufGegenEndloseAntworten(benchmark::State& state) {
    for (auto _ : state) {
        // Locals are destroyed in reverse order, so the program's object goes first, while its
        // folder, the backend and both servers still exist.
        XvfbSitzung x{{.fensterManager = true}};
        PulseSitzung pulse;
        StoerGegenstelle peer;
        QTemporaryDir ordner;
        VokamiProzess vokami{ordner.path()};
        peer.setzeStandard(V::endlos);
        peer.setze(QStringLiteral("/eu/stream"), V::wsDeltaFlut);
        const QJsonObject werte{
            {"proxyURL", QJsonObject{{"s", peer.basis() + QStringLiteral("/v1")}}},
            {"soundAktiv", QJsonObject{{"b", false}}},
        };
        if (!x.laeuft() || !pulse.laeuft() || !vokami.schreibeEinstellungen(werte) ||
            !vokami.starte(pulse.umgebung(), x.display())) {
            state.SkipWithError("Programm nicht gestartet");
            return;
        }
        const qint64 pid = vokami.pid();
        const qint64 beginn = statusKB(pid, "VmRSS:");
        qint64 spitze = beginn;
        QElapsedTimer uhr;
        uhr.start();
        // The argument is in seconds: 60 gives 60000 ms, sampled about every half second.
        while (uhr.elapsed() < state.range(0) * 1000) {
            warteBis([] { return false; }, 500);
            // A failed reading is -1 and so cannot replace a real peak.
            spitze = std::max(spitze, statusKB(pid, "VmRSS:"));
        }
        // Read before stoppe(), because the status file goes away with the process. The kernel
        // keeps this peak itself, so it also holds spikes that fall between two samples.
        const qint64 hwm = statusKB(pid, "VmHWM:");
        uhr.restart();
        // The clock was restarted just before, so the figure covers the stop alone; an empty
        // result counts as not ended.
        const bool beendet = vokami.stoppe().has_value();
        const double sigterm = static_cast<double>(uhr.elapsed());
        if (!beendet) state.SkipWithError("SIGTERM beendete das Programm nicht");
        state.counters["RSS_Beginn_MB"] = beginn / 1024.0;
        state.counters["RSS_Spitze_MB"] = spitze / 1024.0;
        state.counters["VmHWM_MB"] = hwm / 1024.0;
        state.counters["SIGTERM_ms"] = sigterm;
        state.counters["gesendet_MB"] = peer.gesendet() / (1024.0 * 1024.0);
        state.counters["Modellabfragen"] = peer.anfragen(QStringLiteral("/v1/models"));
    }
}
// One iteration already lasts the full minute plus start and stop, and another would start the
// whole program anew.
BENCHMARK(LeerlaufGegenEndloseAntworten)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    TestUmgebung::richteEin();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
