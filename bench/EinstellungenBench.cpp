// One keystroke in a field of the settings window on the main thread: the key event, the
// binding's write-back into the model and the store handing its snapshot to the writer
// thread, with the suite holding a full history (50 long entries) as a real one does.
// Argument 1 runs a disk writer beside it (1 MiB pieces, each synced, into the same
// folder). Goal: median at most 2 ms on the main thread; the writer thread's synced write
// of the whole file is waited for by no-one.
#include "Vokami/Einstellungsfenster/Bindung.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Keeps the disk busy: 1 MiB pieces, each synced, into one file that starts over at 64 MiB.
class PlattenLast {
public:
    explicit PlattenLast(const QString& pfad)
        : faden_([this, name = QFile::encodeName(pfad)] {
            const QByteArray stueck(1024 * 1024, 'l');
            while (!ende_) {
                const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd < 0) return;
                for (int i = 0; i < 64 && !ende_; ++i)
                    if (::write(fd, stueck.constData(), size_t(stueck.size())) < 0 ||
                        ::fdatasync(fd) != 0)
                        break;
                ::close(fd);
            }
        }) {}
    ~PlattenLast() {
        ende_ = true;
        faden_.join();
    }

private:
    std::atomic<bool> ende_{false};
    std::thread faden_;
};

} // namespace

static void TastendruckInGebundenemFeld(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    auto speicher = Speicher::oeffne(QStringLiteral("bench-einstellungen"));
    {
        VerlaufStore verlauf(speicher);
        for (int i = 0; i < 50; ++i)
            verlauf.hinzufuegen(QStringLiteral("diktat"), QString(1500, QChar(u'a' + i % 26)),
                                QString(1500, QChar(u'b')));
    }
    Speicher::warteAufSchreiber();
    SettingsModel model(speicher, nullptr, [] { return false; });
    QLineEdit feld;
    Bindung::text(&feld, model, SettingsModel::Feld::nutzerName);
    feld.show();
    std::optional<PlattenLast> last;
    if (state.range(0) == 1) last.emplace(dir.filePath(QStringLiteral("last.bin")));
    int n = 0;
    std::vector<double> ms; // each keystroke, for its median and spread
    for (auto _ : state) {
        if (++n % 40 == 0) feld.clear();
        const auto vor = std::chrono::steady_clock::now();
        QTest::keyClick(&feld, Qt::Key_A);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - vor)
                .count());
    }
    last.reset();
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p90_ms"] = ms[std::min(ms.size() - 1, ms.size() * 9 / 10)];
    }
    Speicher::warteAufSchreiber();
    state.counters["dateiBytes"] = double(QFileInfo(speicher->dateipfad()).size());
}
BENCHMARK(TastendruckInGebundenemFeld)
    ->ArgName("plattenLast")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
