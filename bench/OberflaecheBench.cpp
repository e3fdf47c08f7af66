// What the real program costs while nothing happens: CPU in per cent of one core and
// wake-ups of its main thread per second, idle after the start, idle after a dozen
// dictations, and with each window open and left alone once its animations have settled
// (opened as a user without a tray does: a second start, then the status panel's buttons),
// the settings window in front on its HUD page (whose preview animates) with each HUD style
// chosen, and the floating
// panels over their first twenty seconds (entrance included). Private X server with
// openbox, private sound server, loopback backend. Each figure is taken over ten seconds
// unless its name says otherwise.
#include "LeerlaufUmgebung.h"

#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Hilfen/BildZeuge.h"
#include "Hilfen/ProgrammFenster.h"
#include "Hilfen/TestUmgebung.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Hilfen/XvfbSitzung.h"
#include "Vokami/Einstellungsfenster/HUDSeite.h"
#include "Vokami/Einstellungsfenster/NavZeile.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "VokamiCore/Einstellungen/HUDStil.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// After the entrance (0.44 s) and the statistics strip's three breaths (7.2 s): the window
// shows nothing new from then on.
constexpr int beruhigtMs = 8000;
constexpr int ersteSekundenMs = 20000;
const QSize einstellungsGroesse(1000, 780);

using Umgebung = LeerlaufUmgebung;

std::unique_ptr<Umgebung> dieUmgebung;

// Where the settings window shows a page's sidebar row, and the HUD page its style box:
// learnt from a copy of the same view built here (offscreen), as the window tests do.
struct Orte {
    QPoint nav;
    QPoint stilBox;
};

Orte orte(Kategorie kategorie) {
    SchluesselTresor::installiere(std::make_unique<FakeGeheimnisSpeicher>());
    Orte o;
    {
        SettingsModel model(Speicher::oeffne(QStringLiteral("kopie")), nullptr,
                            [] { return false; });
        Konto konto{{std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                     [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                     nullptr,
                     {}}};
        SettingsView view{model, konto, [] {}, {}};
        view.resize(einstellungsGroesse);
        view.show();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const NavZeile* zeile = view.navZeile(kategorie);
        o.nav = zeile->mapTo(&view, zeile->rect().center());
        view.waehle(Kategorie::hud);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        if (const auto* seite = qobject_cast<HUDSeite*>(view.seite(Kategorie::hud)))
            o.stilBox = seite->stil()->mapTo(&view, seite->stil()->rect().center());
    }
    SchluesselTresor::installiere(nullptr);
    return o;
}

void LeerlaufNachDemStart(benchmark::State& state) {
    warteBis([] { return false; }, 3000);
    dieUmgebung->miss(state);
}
BENCHMARK(LeerlaufNachDemStart)->Iterations(1)->Unit(benchmark::kMillisecond);

void LeerlaufNachZwoelfDiktaten(benchmark::State& state) {
    auto& u = *dieUmgebung;
    while (u.diktate < 12)
        if (!u.diktiere()) {
            std::fprintf(stderr, "%s\n", qPrintable(u.vokami.logText()));
            state.SkipWithError("Diktat kam nicht an");
            return;
        }
    warteBis([] { return false; }, 3000);
    u.miss(state);
}
BENCHMARK(LeerlaufNachZwoelfDiktaten)->Iterations(1)->Unit(benchmark::kMillisecond);

// The window a footer button opens, left alone; arguments: the button.
void FensterOffen(benchmark::State& state) {
    auto& u = *dieUmgebung;
    const auto ziel = static_cast<StatusPanelZiel>(state.range(0));
    if (ziel == StatusPanelZiel::anzahl) {
        // The status panel itself.
        if (!ProgrammFenster::oeffnePanel(u.vokami)) {
            state.SkipWithError("Statuspanel nicht geöffnet");
            return;
        }
        warteBis([] { return false; }, beruhigtMs);
        u.miss(state);
        u.tastatur.tippe(u.tastatur.keycode("Escape"));
        return;
    }
    if (!ProgrammFenster::klicke(u.vokami, ziel)) {
        state.SkipWithError("Statuspanel nicht geöffnet");
        return;
    }
    warteBis([] { return false; }, beruhigtMs);
    u.miss(state);
    // Floating panels close with Escape; windows through the window manager.
    u.tastatur.tippe(u.tastatur.keycode("Escape"));
    u.schliesse({1000, 780});
    u.schliesse({820, 580});
    warteBis([] { return false; }, 1000);
}
BENCHMARK(FensterOffen)
    ->ArgName("fenster")
    ->Arg(int(StatusPanelZiel::anzahl))
    ->Arg(int(StatusPanelZiel::verlauf))
    ->Arg(int(StatusPanelZiel::erfolge))
    ->Arg(int(StatusPanelZiel::cheat))
    ->Arg(int(StatusPanelZiel::einstellungen))
    ->Arg(int(StatusPanelZiel::handbuch))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The settings window in front on the HUD page, its preview moving, left alone; argument:
// the style chosen in the page's box (with real keys), by its number.
void HUDSeiteVorn(benchmark::State& state) {
    auto& u = *dieUmgebung;
    const HUDStil stil = HUDStil::alle().at(state.range(0));
    state.SetLabel(stil.rohwert().toStdString());
    const Orte o = orte(Kategorie::hud);
    if (!ProgrammFenster::klicke(u.vokami, StatusPanelZiel::einstellungen)) {
        state.SkipWithError("Statuspanel nicht geöffnet");
        return;
    }
    const auto fenster = ProgrammFenster::mitGroesse(u.vokami, einstellungsGroesse);
    if (!fenster || !Xdotool::klicke(fenster->geometrie.topLeft() + o.nav)) {
        state.SkipWithError("HUD-Seite nicht geöffnet");
        return;
    }
    warteBis([] { return false; }, 1500);
    // The box's list: from its first entry down to the style.
    QStringList tasten{QStringLiteral("Home")};
    for (int i = 0; i < state.range(0); ++i)
        tasten << QStringLiteral("Down");
    tasten << QStringLiteral("Return");
    const auto gewaehlt = [&] {
        const QJsonValue wert = u.vokami.einstellungen().value(QStringLiteral("hudStil"));
        // The default look is not written until another was chosen.
        if (wert.isUndefined()) return state.range(0) == 0;
        const QJsonObject eintrag = wert.toObject();
        return !eintrag.isEmpty() && eintrag.begin().value().toString() == stil.rohwert();
    };
    const bool geklickt = Xdotool::klicke(fenster->geometrie.topLeft() + o.stilBox);
    warteBis([] { return false; }, 1000);
    if (!geklickt || !Xdotool::taste(tasten) || !warteBis(gewaehlt, 10000)) {
        state.SkipWithError("Stil nicht gewählt");
        return;
    }
    warteBis([] { return false; }, beruhigtMs);
    // The frames the window shows meanwhile: the preview's, and nothing else moves there.
    const BildZeuge bilder(fenster->id);
    const qint64 vorher = bilder.bilder();
    QElapsedTimer uhr;
    uhr.start();
    u.miss(state);
    state.counters["Bilder_pro_s"] =
        double(bilder.bilder() - vorher) * 1000.0 / double(uhr.elapsed());
    u.schliesse(einstellungsGroesse);
    warteBis([] { return false; }, 1000);
}
BENCHMARK(HUDSeiteVorn)
    ->ArgName("stil")
    ->DenseRange(0, int(HUDStil::alle().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A floating panel over its first twenty seconds, from the click on its button; arguments:
// the button.
void PanelErsteSekunden(benchmark::State& state) {
    auto& u = *dieUmgebung;
    if (!ProgrammFenster::klicke(u.vokami, static_cast<StatusPanelZiel>(state.range(0)))) {
        state.SkipWithError("Statuspanel nicht geöffnet");
        return;
    }
    u.miss(state, ersteSekundenMs);
    u.tastatur.tippe(u.tastatur.keycode("Escape"));
    warteBis([] { return false; }, 1000);
}
BENCHMARK(PanelErsteSekunden)
    ->ArgName("fenster")
    ->Arg(int(StatusPanelZiel::verlauf))
    ->Arg(int(StatusPanelZiel::erfolge))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void LeerlaufAllesZu(benchmark::State& state) {
    warteBis([] { return false; }, 2000);
    dieUmgebung->miss(state);
}
BENCHMARK(LeerlaufAllesZu)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    TestUmgebung::richteEin();
    // The panel views measured here need widgets; they are never shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dieUmgebung = std::make_unique<Umgebung>();
    if (!dieUmgebung->bereit()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dieUmgebung.reset();
}
