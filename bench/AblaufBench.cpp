// Key release to cleaned text in a receiving application, with the real program on a
// private X server and sound server against a loopback backend that answers at once:
// what the program adds beyond its fixed waits (the capture tail, the wait before
// Ctrl+V). The time of each dictation runs from the XTest release to the moment the sink
// reports the complete text; a second figure from the backend's last byte of the
// clean-up answer to that moment. Also the idle CPU and memory of the running program.
// DiktatUnterLast: clipboard mode with a full history in the settings (each dictation
// rewrites about 200 kB), a disk writer syncing 1 MiB pieces into the same folder and two
// busy processes per core, started as a terminal starts a build (see `Last`); goal: the text
// complete at most 20 ms beyond the fixed wait before Ctrl+V after the backend's last byte
// (median).
#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/TestUmgebung.h"
#include "Hilfen/VokamiProzess.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/XvfbSitzung.h"
#include "Last.h"
#include "Vokami/Fremdzugriff/TextInserter.h"
#include "Vokami/Koordinator/AufnahmeCoordinator.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

namespace {

using Uhr = std::chrono::steady_clock;

constexpr const char* gesprochen = "Das ist ein kleiner Test der Diktierfunktion";
constexpr const char* transkript = "das ist ein kleiner test der diktierfunktion";

// How the text reaches the application.
enum Weg : int64_t {
    einfuegen,           // clipboard mode: one Ctrl+V
    tippen,              // typed while the clean-up streams, capitals and a full stop
    tippenOhneUmbelegung // typed, lower case only
};

// When the key is let go: in the middle of the speech (the capture tail applies) or
// after a moment of silence (a recording that ends silent skips the tail).
enum Ende : int64_t { mitten, still };

struct Antwort {
    QStringList teile;
    QString ganz;
};

Antwort antwortFuer(Weg weg) {
    if (weg == tippenOhneUmbelegung)
        return {
            {QStringLiteral("das ist ein kleiner test"), QStringLiteral(" der diktierfunktion")},
            QStringLiteral("das ist ein kleiner test der diktierfunktion")};
    return {{QStringLiteral("Das ist ein kleiner Test"), QStringLiteral(" der Diktierfunktion.")},
            QStringLiteral("Das ist ein kleiner Test der Diktierfunktion.")};
}

double median(std::vector<double> werte) {
    if (werte.empty()) return 0;
    std::sort(werte.begin(), werte.end());
    const std::size_t mitte = werte.size() / 2;
    return werte.size() % 2 ? werte[mitte] : (werte[mitte - 1] + werte[mitte]) / 2;
}

// The value that 90 % of the runs stay at or below (nearest rank).
double p90(std::vector<double> werte) {
    if (werte.empty()) return 0;
    std::sort(werte.begin(), werte.end());
    const auto rang = static_cast<std::size_t>(std::ceil(0.9 * double(werte.size())));
    return werte[std::max<std::size_t>(rang, 1) - 1];
}

// Seconds after `vor` in the first line of `text` that matches, as milliseconds.
std::optional<double> msNach(const QString& text, const QString& vor) {
    const QRegularExpression muster(QRegularExpression::escape(vor) +
                                    QStringLiteral("\\s*\\+?([0-9.]+)s"));
    const auto treffer = muster.match(text);
    if (!treffer.hasMatch()) return std::nullopt;
    return treffer.captured(1).toDouble() * 1000.0;
}

struct Umgebung {
    XvfbSitzung x{{.fensterManager = true}};
    PulseSitzung pulse;
    BackendGegenstelle backend;
    QTemporaryDir ordner;
    VokamiProzess vokami{ordner.path()};
    QtSenkeProzess senke{QtSenkeProzess::Art::zeile};
    XTastatur tastatur;
    QString wav;
    int sprachMs = 0;
    std::optional<bool> zwischenablage; // the mode the running program has
    bool vollerVerlauf = false;         // the running program started with a full history
    Uhr::time_point letztesByte;        // of the last clean-up answer

    Umgebung() {
        QObject::connect(&backend.http(), &HttpGegenstelle::antwortGeschrieben,
                         [this](const QString& pfad) {
                             if (pfad == backend.pfad(QStringLiteral("chat/completions")))
                                 letztesByte = Uhr::now();
                         });
        backend.beiRahmen = [](WsVerbindung* ws, const WsRahmen& r) {
            if (r.art == WsRahmen::Art::text && r.text() == QStringLiteral("END"))
                BackendGegenstelle::sendeJson(
                    ws, QJsonObject{{"final", QString::fromLatin1(transkript)}});
        };
        wav = PulseSitzung::sprachWAV(QString::fromLatin1(gesprochen), ordner.path());
        // 16 kHz mono s16 behind a 44-byte header.
        sprachMs = static_cast<int>((QFileInfo(wav).size() - 44) / 32);
    }

    bool bereit() const {
        return x.laeuft() && pulse.laeuft() && ordner.isValid() && senke.laeuft() &&
               sprachMs > 1000;
    }

    // The program running with this mode; restarted when it had the other one.
    bool laufeIm(bool modus, bool verlauf = false) {
        if (zwischenablage == modus && vollerVerlauf == verlauf) return true;
        vokami.stoppe();
        zwischenablage.reset();
        const QJsonObject werte{
            {"proxyURL", QJsonObject{{"s", backend.proxyURL()}}},
            {"sprache", QJsonObject{{"s", "de"}}},
            {"soundAktiv", QJsonObject{{"b", false}}},
            {"startVerzoegerungAktiv", QJsonObject{{"b", false}}},
            {"zwischenablageModus", QJsonObject{{"b", modus}}},
        };
        if (!vokami.schreibeEinstellungen(werte) || (verlauf && !fuelleVerlauf()) ||
            !vokami.starte(pulse.umgebung(), x.display()) || !senke.aktiviere())
            return false;
        zwischenablage = modus;
        vollerVerlauf = verlauf;
        return true;
    }

    // Fifty long entries, as a history that has been used for a while holds.
    bool fuelleVerlauf() {
        const QByteArray eigenes = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(vokami.pfad(QStringLiteral("config"))));
        {
            auto speicher = Speicher::standard();
            VerlaufStore verlauf(speicher);
            for (int i = 0; i < 50; ++i)
                verlauf.hinzufuegen(QStringLiteral("diktat"), QString(1500, QChar(u'a' + i % 26)),
                                    QString(1500, QChar(u'b')));
        }
        const bool ok = Speicher::warteAufSchreiber(20000);
        qputenv("XDG_CONFIG_HOME", eigenes);
        return ok;
    }
};

std::unique_ptr<Umgebung> dieUmgebung; // made and torn down by main, inside the app's life

// What one dictation took, in milliseconds.
struct Messung {
    double losBisText = 0;    // key release to the complete text in the sink
    double byteBisText = 0;   // the backend's last answer byte to the complete text
    double stopErgebnis = 0;  // the program's own figure, stop to inserted
    double stopBisFinale = 0; // stop to the start of the finalisation (the tail, if any)
    double wartenAufsFinal = 0;
    double cleanup = 0;
    double einfuegen = 0;
};

std::optional<Messung> diktiere(Umgebung& u, const Antwort& antwort, Ende ende, QString& fehler) {
    // A person does not press again the moment the text appears; the program finishes
    // (clipboard given back, keymap restored, HUD hidden) in the meantime.
    warteBis([] { return false; }, 1000);
    if (!u.senke.setze(QString())) {
        fehler = QStringLiteral("Senke nicht geleert");
        return std::nullopt;
    }
    const qsizetype anfang = u.vokami.logText().size();
    const auto logSeit = [&] { return u.vokami.logText().mid(anfang); };
    const int strg = u.tastatur.keycode("Control_L");
    u.tastatur.druecke(strg);
    if (!warteBis([&] { return logSeit().contains(QStringLiteral("Aufnahme gestartet")); })) {
        u.tastatur.lasse(strg);
        fehler = QStringLiteral("Aufnahme startete nicht");
        return std::nullopt;
    }
    u.pulse.spieleAb(u.wav);
    if (ende == mitten) {
        warteBis([] { return false; }, u.sprachMs - 500);
    } else {
        u.pulse.warteAufWiedergabe(20000);
        warteBis([] { return false; }, 300);
    }
    const Uhr::time_point los = Uhr::now();
    u.letztesByte = {};
    u.tastatur.lasse(strg);
    const bool angekommen = u.senke.warteAufText(antwort.ganz, 15000);
    const Uhr::time_point da = u.senke.textZeit();
    // The figures are written once the insertion has finished.
    warteBis([&] { return logSeit().contains(QStringLiteral("Stop→Ergebnis")); }, 5000);
    u.pulse.warteAufWiedergabe(20000);
    if (!angekommen) {
        fehler = QStringLiteral("Text kam nicht an: ") + u.senke.text();
        return std::nullopt;
    }
    const QString log = logSeit();
    Messung m;
    m.losBisText = std::chrono::duration<double, std::milli>(da - los).count();
    m.byteBisText = u.letztesByte == Uhr::time_point{}
                        ? -1
                        : std::chrono::duration<double, std::milli>(da - u.letztesByte).count();
    m.stopErgebnis = msNach(log, QStringLiteral("Stop→Ergebnis")).value_or(-1);
    m.stopBisFinale = msNach(log, QStringLiteral("stop→finalisiere")).value_or(-1);
    m.wartenAufsFinal = msNach(log, QStringLiteral("warten aufs final")).value_or(-1);
    m.cleanup = msNach(log, QStringLiteral("cleanup")).value_or(-1);
    m.einfuegen = msNach(log, QStringLiteral("paste")).value_or(-1);
    return m;
}

void miss(benchmark::State& state, Weg weg, Ende ende, bool unterLast) {
    auto& u = *dieUmgebung;
    const Antwort antwort = antwortFuer(weg);
    u.backend.chatTeile = antwort.teile;
    u.backend.chatAntwort = antwort.ganz;
    if (!u.laufeIm(weg == einfuegen, unterLast)) {
        state.SkipWithError("Programm startete nicht");
        return;
    }
    std::optional<Last> last;
    if (unterLast) last.emplace(u.ordner.path());
    std::map<QString, std::vector<double>> reihen;
    for (auto _ : state) {
        QString fehler;
        const auto m = diktiere(u, antwort, ende, fehler);
        if (!m) {
            std::fprintf(stderr, "%s\n", qPrintable(u.vokami.logText()));
            state.SkipWithError(fehler.toStdString().c_str());
            break;
        }
        state.SetIterationTime(m->losBisText / 1000.0);
        // The tail runs only when the recording did not end silent.
        const double nachlauf = m->stopBisFinale >= AufnahmeCoordinator::nachlaufMs - 5
                                    ? AufnahmeCoordinator::nachlaufMs
                                    : 0.0;
        const double feste = nachlauf + (weg == einfuegen ? TextInserter::bisEinfuegenMs : 0);
        reihen[QStringLiteral("Ueberhang_ms")].push_back(m->losBisText - feste);
        reihen[QStringLiteral("LosBisText_ms")].push_back(m->losBisText);
        reihen[QStringLiteral("LetztesByteBisText_ms")].push_back(m->byteBisText);
        if (weg == einfuegen)
            reihen[QStringLiteral("LetztesByteUeberFrist_ms")].push_back(
                m->byteBisText - TextInserter::bisEinfuegenMs);
        reihen[QStringLiteral("StopErgebnis_ms")].push_back(m->stopErgebnis);
        reihen[QStringLiteral("StopBisFinale_ms")].push_back(m->stopBisFinale);
        reihen[QStringLiteral("WartenAufsFinal_ms")].push_back(m->wartenAufsFinal);
        reihen[QStringLiteral("Cleanup_ms")].push_back(m->cleanup);
        reihen[QStringLiteral("Einfuegen_ms")].push_back(m->einfuegen);
    }
    for (const auto& [name, werte] : reihen)
        state.counters[name.toStdString()] = median(werte);
    // The spread of the figure the goal is about.
    for (const char* name : {"LetztesByteBisText_ms", "LetztesByteUeberFrist_ms"})
        if (const auto r = reihen.find(QString::fromLatin1(name)); r != reihen.end())
            state.counters[std::string(name) + "_p90"] = p90(r->second);
    if (qEnvironmentVariableIsSet("VOKAMI_ABLAUF_WERTE"))
        for (const auto& [name, werte] : reihen) {
            std::fprintf(stderr, "%s:", qPrintable(name));
            for (double w : werte)
                std::fprintf(stderr, " %.1f", w);
            std::fprintf(stderr, "\n");
        }
    last.reset();
    state.counters["DateiBytes"] =
        double(QFileInfo(u.vokami.pfad(QStringLiteral("config/vokami/vokami.json"))).size());
    // The program's log holds its own timings of every step.
    if (qEnvironmentVariableIsSet("VOKAMI_ABLAUF_LOG"))
        std::fprintf(stderr, "%s\n", qPrintable(u.vokami.logText()));
}

// Arguments: Weg, Ende. Each iteration is one dictation; its time is release to text.
void Diktat(benchmark::State& state) {
    miss(state, static_cast<Weg>(state.range(0)), static_cast<Ende>(state.range(1)), false);
}
BENCHMARK(Diktat)
    ->ArgNames({"weg", "ende"})
    ->ArgsProduct({{einfuegen, tippen, tippenOhneUmbelegung}, {mitten, still}})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Clipboard mode on a busy machine with a full history; 12 dictations as in the report.
void DiktatUnterLast(benchmark::State& state) {
    miss(state, einfuegen, still, true);
}
BENCHMARK(DiktatUnterLast)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);

// The running program after its dictations, doing nothing: CPU over five seconds, RSS.
void Leerlauf(benchmark::State& state) {
    auto& u = *dieUmgebung;
    if (!u.zwischenablage && !u.laufeIm(true)) {
        state.SkipWithError("Programm startete nicht");
        return;
    }
    warteBis([] { return false; }, 2000);
    double cpu = 0;
    for (auto _ : state)
        cpu = u.vokami.cpuProzent(5000);
    state.counters["CPU_%"] = cpu;
    state.counters["RSS_kB"] = static_cast<double>(u.vokami.verbrauch().rssKB);
}
BENCHMARK(Leerlauf)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    TestUmgebung::richteEin();
    QCoreApplication app(argc, argv);
    dieUmgebung = std::make_unique<Umgebung>();
    if (!dieUmgebung->bereit()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dieUmgebung.reset();
}
