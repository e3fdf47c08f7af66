// Whole render runs of the real program, as CI starts them: one demo-film frame and one
// HUD still, each a fresh process in a private environment without a display.
// Goal: at most 1 s each on 2 cores.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void lauf(benchmark::State& state, const char* variable, QMap<QString, QString> optionen) {
    QTemporaryDir ordner;
    QProcessEnvironment u;
    for (const char* v :
         {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString p = ordner.path() + QLatin1Char('/') + QString::fromLatin1(v);
        QDir().mkpath(p);
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
        u.insert(QString::fromLatin1(v), p);
    }
    u.insert(QString::fromLatin1(variable), ordner.path() + QStringLiteral("/bild.png"));
    for (auto it = optionen.begin(); it != optionen.end(); ++it)
        u.insert(it.key(), it.value());
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(u);
        p.start(QStringLiteral(VOKAMI_PROGRAMM), {});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("render run failed");
            return;
        }
    }
}

void BM_DemoFrame(benchmark::State& state) {
    lauf(state, "VOKAMI_RENDER_DEMO", {{"VOKAMI_RENDER_DEMO_I", "66"}});
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HudStill(benchmark::State& state) {
    lauf(state, "VOKAMI_RENDER", {});
}
BENCHMARK(BM_HudStill)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
