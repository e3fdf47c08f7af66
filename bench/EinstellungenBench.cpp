// One keystroke in a field of the settings window: the key event, the binding's write-back
// into the model and the store writing its file through, with the suite holding a full
// history (50 long entries) as a real one does. Goal: median at most 16 ms (one frame).
// Measured (Debian 12, 8 cores shared with six parallel builds, load about 35): median
// 16.9 ms wall, 2.2 ms CPU, file 207 kB; the wall time is the store's synced write of the
// whole file, so an idle machine's disk decides it.
#include "Vokami/Einstellungsfenster/Bindung.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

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
    SettingsModel model(speicher, nullptr, [] { return false; });
    QLineEdit feld;
    Bindung::text(&feld, model, SettingsModel::Feld::nutzerName);
    feld.show();
    int n = 0;
    for (auto _ : state) {
        if (++n % 40 == 0) feld.clear();
        QTest::keyClick(&feld, Qt::Key_A);
    }
    state.counters["dateiBytes"] = double(QFileInfo(speicher->dateipfad()).size());
}
BENCHMARK(TastendruckInGebundenemFeld)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
