/*
 * Starts the program against a private X server, a private sound server and a loopback backend,
 * drives it by holding Control while a WAV plays, and reads its idle cost from /proc. The
 * constructor does the whole setup but reports no failure itself; bereit() tells whether it worked
 * and has to hold before diktiere() or miss() is called. Successful dictations are counted in
 * diktate, which miss() puts beside its figures.
 */
#include "LeerlaufUmgebung.h"

#include "Hilfen/ProgrammFenster.h"
#include "Hilfen/Warten.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

constexpr const char* gesprochen = "Das ist ein kleiner Test der Diktierfunktion";
constexpr const char* transkript = "das ist ein kleiner test der diktierfunktion";

} // namespace

LeerlaufUmgebung::LeerlaufUmgebung(const QJsonObject& mehr) {
    backend.chatAntwort = QStringLiteral("Das ist ein kleiner Test der Diktierfunktion.");
    backend.chatTeile = {backend.chatAntwort}; // the clean-up streams
    // The answer ignores the audio: the END frame yields the same transcript each time, so the
    // text that diktiere() waits for is known beforehand.
    backend.beiRahmen = [](WsVerbindung* ws, const WsRahmen& r) {
        if (r.art == WsRahmen::Art::text && r.text() == QStringLiteral("END"))
            BackendGegenstelle::sendeJson(ws,
                                          QJsonObject{{"final", QString::fromLatin1(transkript)}});
    };
    wav = PulseSitzung::sprachWAV(QString::fromLatin1(gesprochen), ordner.path());
    QJsonObject werte{
        {"proxyURL", QJsonObject{{"s", backend.proxyURL()}}},
        {"sprache", QJsonObject{{"s", "de"}}},
        {"uiSprache", QJsonObject{{"s", "de"}}},
        {"soundAktiv", QJsonObject{{"b", false}}},
        {"startVerzoegerungAktiv", QJsonObject{{"b", false}}},
    };
    // insert() replaces a key that is already there, so a caller's value wins over the default
    // above.
    for (auto it = mehr.begin(); it != mehr.end(); ++it)
        werte.insert(it.key(), it.value());
    // Another build of the program, to compare against.
    if (const QString anderes = qEnvironmentVariable("VOKAMI_PROGRAMM"); !anderes.isEmpty())
        vokami.nutzeProgramm(anderes);
    // The settings are written before the start. If a step fails, the later ones are skipped and
    // senke stays null, which bereit() reports.
    if (x.laeuft() && pulse.laeuft() && vokami.schreibeEinstellungen(werte) &&
        vokami.starte(pulse.umgebung(), x.display()))
        senke = std::make_unique<QtSenkeProzess>(QtSenkeProzess::Art::zeile);
}

bool LeerlaufUmgebung::bereit() const {
    return senke && senke->laeuft() && !wav.isEmpty();
}

bool LeerlaufUmgebung::diktiere() {
    warteBis([] { return false; }, 800);
    if (!senke->aktiviere() || !senke->setze(QString())) return false;
    const auto gestartet = [&] {
        return vokami.logText().count(QStringLiteral("Aufnahme gestartet"));
    };
    // The log still holds the lines of earlier dictations, so a new start shows as a higher count,
    // not as the mere presence of the line.
    const qsizetype vorher = gestartet();
    const int strg = tastatur.keycode("Control_L");
    tastatur.druecke(strg);
    if (!warteBis([&] { return gestartet() > vorher; })) {
        // Released on this path too, or Control would stay held down into whatever follows.
        tastatur.lasse(strg);
        return false;
    }
    pulse.spieleAb(wav);
    pulse.warteAufWiedergabe(20000);
    warteBis([] { return false; }, 300);
    tastatur.lasse(strg);
    const bool ok = senke->warteAufText(backend.chatAntwort, 15000);
    if (ok) ++diktate;
    return ok;
}

qint64 LeerlaufUmgebung::weckungen(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/task/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    // The prefix test leaves out the nonvoluntary_ctxt_switches line, and 24 is the length of the
    // label with its colon. The task named by the pid itself is the main thread.
    for (const QByteArray& z : status.readAll().split('\n'))
        if (z.startsWith("voluntary_ctxt_switches:")) return z.mid(24).trimmed().toLongLong();
    return 0;
}

void LeerlaufUmgebung::miss(benchmark::State& state, int ms) {
    const qint64 pid = vokami.pid();
    double cpu = 0, proSekunde = 0;
    for (auto _ : state) {
        const qint64 vorher = weckungen(pid);
        cpu = vokami.cpuProzent(ms);
        // A rise of 40 over the default 10000 ms gives 40 * 1000 / 10000 = 4 per second.
        proSekunde = double(weckungen(pid) - vorher) * 1000.0 / ms;
    }
    state.counters["Threads"] = double(QDir(QStringLiteral("/proc/%1/task").arg(pid))
                                           .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                           .size());
    state.counters["CPU_%"] = cpu;
    state.counters["Weckungen_pro_s"] = proSekunde;
    state.counters["Diktate"] = diktate;
}

void LeerlaufUmgebung::schliesse(QSize groesse) {
    // Closes one window per round until none of that size is found; gives up when wmctrl fails or
    // the size is still present after three seconds.
    while (const auto f = ProgrammFenster::mitGroesse(vokami, groesse, 500))
        if (QProcess::execute(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"),
                                                         QString::number(f->id)}) != 0 ||
            !warteBis([&] { return !ProgrammFenster::mitGroesse(vokami, groesse, 0); }, 3000))
            break;
}
