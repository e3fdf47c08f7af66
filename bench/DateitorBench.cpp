// The file tools' path gate on an ordinary hard-linked file (a package store's module) in a
// project folder while a browser profile holds 500,000 entries: gate time per call, the
// gate made and the path checked as one tool call does, with the index the program keeps
// (walked once, then kept current). The goal is at most 50 ms per call. Also the walk that
// builds the index, once. Run by hand on the optimised build; it makes its tree in a
// temporary folder (a few seconds) and points HOME there.
#include "Vokami/Agent/Pfadtor.h"
#include "Vokami/Agent/Schutzindex.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int profilEintraege = 500'000;

struct Heim {
    QTemporaryDir ordner;
    QString datei;

    Heim() {
        qputenv("HOME", QFile::encodeName(ordner.path()));
        const QString profil = ordner.path() + QStringLiteral("/.config/chromium/Default");
        for (int i = 0; i < profilEintraege; ++i) {
            const QString o = profil + QStringLiteral("/Cache/%1").arg(i / 1000);
            if (i % 1000 == 0) QDir().mkpath(o);
            const QByteArray n = QFile::encodeName(o + QStringLiteral("/f%1").arg(i));
            ::close(::open(n.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        }
        const QString store = ordner.path() + QStringLiteral("/Projekt/store");
        const QString module = ordner.path() + QStringLiteral("/Projekt/node_modules/paket");
        QDir().mkpath(store);
        QDir().mkpath(module);
        ::close(::open(QFile::encodeName(store + "/index.js").constData(),
                       O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        datei = module + QStringLiteral("/index.js");
        ::link(QFile::encodeName(store + "/index.js").constData(),
               QFile::encodeName(datei).constData());
    }
};

Heim& heim() {
    static Heim h;
    return h;
}

void BM_IndexAufbauen(benchmark::State& state) {
    heim();
    for (auto _ : state) {
        Schutzindex index;
        if (!index.warteBereit(std::chrono::minutes(5))) state.SkipWithError("nicht fertig");
    }
}

void BM_TorJeAufruf(benchmark::State& state) {
    const QString datei = heim().datei;
    const auto index = std::make_shared<Schutzindex>();
    index->warteBereit(std::chrono::minutes(5));
    if (!std::holds_alternative<GepruefterOrt>(
            Pfadtor(index).pruefe(datei, Pfadtor::Zugriff::lesen, true))) {
        state.SkipWithError("die Datei wurde abgelehnt");
        return;
    }
    for (auto _ : state) {
        const Pfadtor tor(index);
        benchmark::DoNotOptimize(tor.pruefe(datei, Pfadtor::Zugriff::lesen, true));
    }
}

} // namespace

BENCHMARK(BM_IndexAufbauen)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TorJeAufruf)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
