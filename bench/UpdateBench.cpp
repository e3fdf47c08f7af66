// The self-updater on a 100 MiB release: download over loopback, Ed25519 and manifest checks
// in memory, unpacking with hashes, and the switch. Reports the longest stall of the main
// thread (goal: at most 20 ms) next to the times. The release server answers from its own
// thread, as a real one would from another machine.
#include "VokamiCore/Aktualisierung/UpdatePruefung.h"
#include "VokamiCore/Aktualisierung/Updater.h"
#include "VokamiCore/Grundlagen/Planer.h"

#include "Plattform/Aktualisierung/VerzeichnisInstallation.h"

#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/Ed25519Schluessel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 groesse = 100LL * 1024 * 1024;

// One signed release with a 100 MiB program, made once per run.
struct Release {
    QTemporaryDir ordner;
    Ed25519Schluessel archiv{ordner.path(), QStringLiteral("archiv")};
    Ed25519Schluessel release{ordner.path(), QStringLiteral("release")};
    QByteArray zip;
    QString sig;

    Release() {
        QByteArray programm(groesse, Qt::Uninitialized);
        QRandomGenerator zufall(4711);
        zufall.fillRange(reinterpret_cast<quint32*>(programm.data()), groesse / 4);
        QFile f(ordner.path() + QStringLiteral("/programm"));
        f.open(QIODevice::WriteOnly);
        f.write(programm);
        f.close();
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral("python3"),
                {QStringLiteral(ARCHIV_BAUEN), QStringLiteral("gut"), QStringLiteral("2.0.0"),
                 archiv.pemPfad(), release.pemPfad(), ordner.path(), f.fileName()});
        p.waitForFinished(300000);
        QFile z(ordner.path() + QStringLiteral("/vokami.zip"));
        QFile s(ordner.path() + QStringLiteral("/sig"));
        z.open(QIODevice::ReadOnly);
        s.open(QIODevice::ReadOnly);
        zip = z.readAll();
        sig = QString::fromLatin1(s.readAll());
    }

    static Release& geteilt() {
        static Release r;
        return r;
    }
};

// A fresh install tree of version 1.0.0; returns its program path.
QString baueBaum(const QString& ordner) {
    const QString wurzel = ordner + QStringLiteral("/lib/vokami");
    QDir().mkpath(wurzel + QStringLiteral("/versions/1.0.0/bin"));
    QFile alt(wurzel + QStringLiteral("/versions/1.0.0/bin/vokami"));
    alt.open(QIODevice::WriteOnly);
    alt.write("alt");
    alt.setPermissions(alt.permissions() | QFileDevice::ExeOwner);
    QFile::link(QStringLiteral("versions/1.0.0"), wurzel + QStringLiteral("/current"));
    return alt.fileName();
}

// Longest gap between ticks of a 1 ms timer on the main thread.
class StallMesser {
public:
    StallMesser() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { laengste_ = std::max(laengste_, uhr_.restart()); });
        uhr_.start();
        timer_.start();
    }
    qint64 laengsteMs() const { return laengste_; }

private:
    QTimer timer_;
    QElapsedTimer uhr_;
    qint64 laengste_ = 0;
};

// The release server on a thread of its own: writing 100 MiB out of the peer must not count
// as a stall of the program's main thread.
class ReleaseServer {
public:
    explicit ReleaseServer(Release& r) {
        anker_.moveToThread(&faden_);
        faden_.start();
        QMetaObject::invokeMethod(
            &anker_,
            [this, &r] {
                peer_ = std::make_unique<BackendGegenstelle>();
                peer_->http().route(
                    "GET", QStringLiteral("/linux-x86_64/version"), [&r](const Anfrage&) {
                        return Antwort::json(
                            200, QJsonDocument(QJsonObject{{"version", "2.0.0"}, {"sig", r.sig}}));
                    });
                peer_->http().route(
                    "GET", QStringLiteral("/linux-x86_64/download/vokami.zip"),
                    [&r](const Anfrage&) { return Antwort::text(200, r.zip, "application/zip"); });
                url_ = QUrl(peer_->proxyURL());
            },
            Qt::BlockingQueuedConnection);
    }
    ~ReleaseServer() {
        QMetaObject::invokeMethod(
            &anker_, [this] { peer_.reset(); }, Qt::BlockingQueuedConnection);
        faden_.quit();
        faden_.wait();
    }
    QUrl url() const { return url_; }

private:
    QThread faden_;
    QObject anker_;
    std::unique_ptr<BackendGegenstelle> peer_;
    QUrl url_;
};

} // namespace

// The whole check as the program runs it.
static void UpdateGesamt(benchmark::State& state) {
    Release& r = Release::geteilt();
    ReleaseServer server(r);
    QtPlaner planer;
    qint64 stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir tmp;
        UpdaterDienste d;
        d.vertrauen = UpdateVertrauen{r.archiv.oeffentlich(), r.release.oeffentlich()};
        d.installation = std::make_unique<VerzeichnisInstallation>(baueBaum(tmp.path()), true);
        d.basis = [&server] { return server.url(); };
        d.beschaeftigt = [] { return false; };
        d.neustart = [](const QString&) {};
        d.planer = &planer;
        d.version = QStringLiteral("1.0.0");
        Updater updater(std::move(d));
        state.ResumeTiming();
        StallMesser messer;
        const auto e = ergebnis(updater.pruefeUndAktualisiere(), 300000);
        if (e != Updater::Ergebnis::gefunden) state.SkipWithError("update not installed");
        stall = std::max(stall, messer.laengsteMs());
    }
    state.counters["stall_ms_max"] = static_cast<double>(stall);
    state.SetBytesProcessed(state.iterations() * groesse);
}
BENCHMARK(UpdateGesamt)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Only the work off the main thread: signatures, manifest, unpacking with hashes.
static void PruefenUndEntpacken(benchmark::State& state) {
    Release& r = Release::geteilt();
    const UpdateVertrauen vertrauen{r.archiv.oeffentlich(), r.release.oeffentlich()};
    const UpdatePruefung::Erwartung erwartung{QStringLiteral("2.0.0"), QStringLiteral("1.0.0"),
                                              QStringLiteral("linux-x86_64"), 256LL * 1024 * 1024};
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir tmp;
        VerzeichnisInstallation inst(baueBaum(tmp.path()), true);
        state.ResumeTiming();
        auto geprueft = UpdatePruefung::pruefe(r.zip, r.sig, vertrauen, erwartung);
        auto* paket = std::get_if<UpdatePruefung::Paket>(&geprueft);
        QString fehler;
        auto ziel = inst.bereite(fehler);
        if (!paket || !ziel || UpdatePruefung::entpacke(*paket, *ziel))
            state.SkipWithError("verification or unpacking failed");
    }
    state.SetBytesProcessed(state.iterations() * groesse);
}
BENCHMARK(PruefenUndEntpacken)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    QTemporaryDir xdg; // the updater's log goes here, not into the user's state folder
    qputenv("XDG_STATE_HOME", xdg.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
