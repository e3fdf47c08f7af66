#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <sys/resource.h>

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

namespace {

// A settings file with a few small values and a history of `anzahl` entries of `zeichen`
// characters, as the store keeps it (base64 of a JSON array), written piece by piece so
// the benchmark itself holds little of it.
bool schreibeRiesigeEinstellungen(const QString& pfad, int anzahl, qint64 zeichen) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray rest;
    bool ok = datei.write(R"({"sprache": {"s": "de"}, "setupErledigt": {"b": true}, )"
                          R"("verlauf": {"y": ")") > 0;
    const auto schreibe = [&](const QByteArray& stueck, bool zuletzt) {
        rest += stueck;
        const qsizetype ganz = zuletzt ? rest.size() : rest.size() / 3 * 3;
        const QByteArray b64 = rest.left(ganz).toBase64();
        rest.remove(0, ganz);
        ok = ok && datei.write(b64) == b64.size();
    };
    QByteArray text;
    while (text.size() < zeichen)
        text += "Das ist ein Satz aus einem sehr langen Diktat. ";
    text.truncate(zeichen);
    schreibe("[", false);
    for (int i = 0; i < anzahl; ++i) {
        schreibe(QByteArray(i ? "," : "") + R"({"art":"Diktat","datum":700000000.5,"id":")" +
                     QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1() +
                     R"(","text":")",
                 false);
        schreibe(text, false);
        schreibe("\"}", false);
    }
    schreibe("]", true);
    return ok && datei.write("\"}}") == 3 && datei.flush();
}

qint64 spitzeMiB() {
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}

} // namespace

// A start with a 210 MB settings file (a history of 40 entries of 3.75 MB): what the main
// thread spends opening the store and setting the history aside, before the program shows
// its icon. Goal: the icon within 2 s. The peak memory of the whole run is a counter.
static void RiesigeEinstellungenOeffnen(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    const QString ordner = dir.path() + QStringLiteral("/vokami");
    QDir().mkpath(ordner);
    int lauf = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString suite = QStringLiteral("riesig-%1").arg(++lauf);
        if (!schreibeRiesigeEinstellungen(ordner + u'/' + suite + QStringLiteral(".json"), 40,
                                          3750000)) {
            state.SkipWithError("could not write the settings file");
            break;
        }
        state.ResumeTiming();
        {
            auto speicher = Speicher::oeffne(suite);
            VerlaufStore verlauf(speicher);
            benchmark::DoNotOptimize(verlauf.beiseitegelegt().has_value());
            state.PauseTiming();
            if (!verlauf.beiseitegelegt() || verlauf.beiseitegelegt()->ziel.isEmpty())
                state.SkipWithError("the history was not set aside");
        }
        Speicher::warteAufSchreiber();
        for (const QString& name : QDir(ordner).entryList(QDir::Files))
            QFile::remove(ordner + u'/' + name);
        state.ResumeTiming();
    }
    state.counters["spitzeMiB"] = double(spitzeMiB());
}
BENCHMARK(RiesigeEinstellungenOeffnen)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
