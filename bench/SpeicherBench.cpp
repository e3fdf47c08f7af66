#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/EinzelInstanz.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>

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
                          R"("uiSprache": {"s": "en"}, )"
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
// thread spends opening the store and starting to set the history aside, before the program
// shows its icon; the set-aside itself runs beside it (waited for untimed, and checked).
// Goal: no more than 0.5 s over a small file's start. The peak memory of the whole run is a
// counter.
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
            benchmark::DoNotOptimize(verlauf.eintraege().size());
            state.PauseTiming();
            verlauf.warteAufSicherung();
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

// A second start while the running program holds a 210 MB settings file: the real program,
// which only reads the interface language and calls the first. Goal: 0.3 s and 60 MiB
// (its peak, `zweiterMiB`). Registered first, as the benchmark's own peak stays.
static void ZweiterStartBeiRiesigerDatei(benchmark::State& state) {
    QTemporaryDir dir;
    const QString ordner = dir.path() + QStringLiteral("/config/vokami");
    QDir().mkpath(ordner);
    QFile::setPermissions(ordner,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!schreibeRiesigeEinstellungen(ordner + QStringLiteral("/vokami.json"), 40, 3750000)) {
        state.SkipWithError("could not write the settings file");
        return;
    }
    // The running program, as far as a second start sees it: the lock it holds.
    EinzelInstanz erste(ordner);
    if (!erste.versuche()) {
        state.SkipWithError("could not take the instance lock");
        return;
    }
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    for (const QString& ordnerName : {QStringLiteral("config"), QStringLiteral("state"),
                                      QStringLiteral("data"), QStringLiteral("cache")})
        umgebung.insert(QStringLiteral("XDG_") + ordnerName.toUpper() + QStringLiteral("_HOME"),
                        dir.path() + u'/' + ordnerName);
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    double spitze = 0;
    for (auto _ : state) {
        QProcess zweiter;
        zweiter.setProcessEnvironment(umgebung);
        zweiter.start(
            QStringLiteral("/usr/bin/time"),
            {QStringLiteral("-f"), QStringLiteral("zweiter %M"), QStringLiteral(VOKAMI_PROGRAMM)});
        if (!zweiter.waitForFinished(60000) || zweiter.exitCode() != 1) {
            state.SkipWithError("the second start did not end as one");
            break;
        }
        const QByteArray fehler = zweiter.readAllStandardError();
        if (!fehler.contains("Vokami is already running")) {
            state.SkipWithError(("not in the file's language: " + fehler).constData());
            break;
        }
        const qsizetype stelle = fehler.lastIndexOf("zweiter ");
        spitze = std::max(spitze, fehler.mid(stelle + 8).trimmed().toDouble() / 1024);
    }
    state.counters["zweiterMiB"] = spitze;
}
BENCHMARK(ZweiterStartBeiRiesigerDatei)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RiesigeEinstellungenOeffnen)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
