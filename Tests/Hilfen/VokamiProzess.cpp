/*
 * Drives the program as a child process and watches it from outside, through its settings file,
 * log, standard error, exit status and /proc. starte() prepares folders and environment, notes
 * where the log and the error file end at that moment, and waits for log lines beyond that mark;
 * stoppe() ends the run and prints its errors. Without a bus address the direct child is
 * dbus-run-session and the program is a child of that, so pid() has to look one level down.
 */
#include "Hilfen/VokamiProzess.h"

#include "Hilfen/Warten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
const QString fehlerDatei = QStringLiteral("vokami-stderr.txt");
}

VokamiProzess::VokamiProzess(QString ordner)
    : ordner_(std::move(ordner))
    , programm_(QStringLiteral(VOKAMI_PROGRAMM)) {
    prozess_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    // Appending keeps the output of earlier runs in the file; fehlerAnfang_ marks where the
    // current run begins.
    prozess_.setStandardErrorFile(pfad(fehlerDatei), QIODevice::Append);
}

VokamiProzess::~VokamiProzess() {
    // Also prints the errors of a program that ended by itself earlier, as stoppe() does so even
    // when nothing runs any more.
    stoppe();
}

QString VokamiProzess::pfad(const QString& rest) const {
    return ordner_ + QLatin1Char('/') + rest;
}

bool VokamiProzess::schreibeEinstellungen(const QJsonObject& werte) const {
    QDir().mkpath(pfad(QStringLiteral("config/vokami")));
    QFile datei(pfad(QStringLiteral("config/vokami/vokami.json")));
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray inhalt = QJsonDocument(werte).toJson();
    return datei.write(inhalt) == inhalt.size();
}

QJsonObject VokamiProzess::einstellungen() const {
    QFile datei(pfad(QStringLiteral("config/vokami/vokami.json")));
    if (!datei.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(datei.readAll()).object();
}

bool VokamiProzess::markiereEingerichtet() const {
    QFile datei(pfad(QStringLiteral("config/vokami/vokami.json")));
    QJsonObject werte;
    if (datei.open(QIODevice::ReadOnly)) werte = QJsonDocument::fromJson(datei.readAll()).object();
    datei.close();
    // The presence of the key counts, not its value: a test that wrote setupErledigt itself keeps
    // what it chose.
    if (werte.contains(QStringLiteral("setupErledigt"))) return true;
    werte.insert(QStringLiteral("setupErledigt"), QJsonObject{{QStringLiteral("b"), true}});
    return schreibeEinstellungen(werte);
}

QString VokamiProzess::fehlerausgabe() const {
    QFile datei(pfad(fehlerDatei));
    // The seek skips the output of earlier runs.
    if (!datei.open(QIODevice::ReadOnly) || !datei.seek(fehlerAnfang_)) return {};
    return QString::fromUtf8(datei.readAll());
}

QString VokamiProzess::sanitizerBericht() const {
    QStringList bericht;
    bool imBericht = false;
    const QString text = fehlerausgabe();
    for (const QString& zeile : text.split(QLatin1Char('\n'))) {
        if (zeile.contains(QLatin1String("ERROR: AddressSanitizer")) ||
            zeile.contains(QLatin1String("ERROR: LeakSanitizer")) ||
            zeile.contains(QLatin1String("runtime error:")))
            imBericht = true;
        // From the first matching line on everything is kept, so the stack below it is included:
        // with the match in the second of three lines, the result is the last two.
        if (imBericht) bericht << zeile;
    }
    return bericht.join(QLatin1Char('\n'));
}

QString VokamiProzess::befund() const {
    // Comes before the exit status because a sanitizer finding can end the program too, and its
    // text says more than the status does.
    if (const QString bericht = sanitizerBericht(); !bericht.isEmpty()) return bericht;
    // An end that stoppe() asked for is no finding, nor is a program that was never started.
    if (!gestartet_ || gestoppt_ || prozess_.state() != QProcess::NotRunning) return {};
    if (prozess_.exitStatus() == QProcess::CrashExit) return QStringLiteral("Programm abgestürzt");
    return QStringLiteral("Programm hat sich selbst beendet (Status %1)").arg(prozess_.exitCode());
}

// Every test that ran the program fails on a sanitizer report, whatever it checked itself.
void VokamiProzess::gibFehlerausgabeAus() {
    if (ausgegeben_) return;
    // Stays false before the first start, so an early call does not use up the output of a later
    // run. starte() resets it for the next one.
    ausgegeben_ = gestartet_;
    const QString text = fehlerausgabe();
    if (!text.isEmpty())
        std::fprintf(stderr, "---- Standardfehler des Programms ----\n%s\n----\n",
                     text.toLocal8Bit().constData());
    if (const QString bericht = sanitizerBericht(); !bericht.isEmpty())
        ADD_FAILURE() << "Befund des Sanitizers im Programm:\n" << bericht.toStdString();
}

QString VokamiProzess::logText() const {
    QFile datei(pfad(QStringLiteral("state/vokami/vokami.log")));
    if (!datei.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(datei.readAll());
}

bool VokamiProzess::starte(QProcessEnvironment umgebung, const QString& display) {
    if (prozess_.state() != QProcess::NotRunning) return false;
    if (!erstlauf_ && !markiereEingerichtet()) return false;
    QDir().mkpath(pfad(QStringLiteral("runtime")));
    QFile::setPermissions(pfad(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    umgebung.insert(QStringLiteral("DISPLAY"), display);
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // On a sanitizer build every other finding still ends the program; only the leak
    // check at its exit is off: quitting abandons coroutines that still wait for the event
    // loop (a pending accessibility read, say), whose frames are never freed, by design.
    // Growth while it runs is what the memory tests measure. An abort (a library's own
    // assertion) prints its stack like any other finding.
    const QString asan = umgebung.value(QStringLiteral("ASAN_OPTIONS"));
    // Put behind the caller's options, since the later value of a repeated option wins:
    // "verbosity=1" becomes "verbosity=1:detect_leaks=0:handle_abort=1".
    umgebung.insert(QStringLiteral("ASAN_OPTIONS"),
                    (asan.isEmpty() ? QString() : asan + u':') +
                        QStringLiteral("detect_leaks=0:handle_abort=1"));
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), pfad(QStringLiteral("config")));
    umgebung.insert(QStringLiteral("XDG_STATE_HOME"), pfad(QStringLiteral("state")));
    umgebung.insert(QStringLiteral("XDG_DATA_HOME"), pfad(QStringLiteral("data")));
    umgebung.insert(QStringLiteral("XDG_CACHE_HOME"), pfad(QStringLiteral("cache")));
    umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), pfad(QStringLiteral("runtime")));
    // Also drops a value that came with the caller's environment.
    if (ohneLaufzeitordner_) umgebung.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    // A private session bus: the key store and the screen-lock watch talk to one.
    umgebung.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // Without an address the variable stays out, and dbus-run-session sets it for the program it
    // starts.
    if (!bus_.isEmpty()) umgebung.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_);
    prozess_.setProcessEnvironment(umgebung);
    // Kept for starteNochmal(), which builds the second program's environment from it.
    umgebung_ = umgebung;
    // A missing file has size 0, so the first run is read from the beginning.
    fehlerAnfang_ = QFileInfo(pfad(fehlerDatei)).size();
    gestoppt_ = false;
    gestartet_ = true;
    ausgegeben_ = false;
    // A restart writes to the same log: only what this run wrote counts.
    const qsizetype anfang = logText().size();
    // `anfang` counts characters of the decoded text, not bytes, and so fits indexOf(). The time
    // limit applies to each line waited for: at the default, two lines may take up to 120 seconds.
    const auto steht = [&](const QString& zeile) {
        return warteBis([&] { return logText().indexOf(zeile, anfang) >= 0; }, startFristMs);
    };
    if (bus_.isEmpty())
        prozess_.start(QStringLiteral("dbus-run-session"), {QStringLiteral("--"), programm_});
    else
        prozess_.start(programm_, QStringList());
    // Says only that the child process exists, which may be the wrapper; that the program itself
    // is up is known from its log line.
    if (!prozess_.waitForStarted(5000)) return false;
    // The warm-up opens the stream one second after the start.
    return steht(startZeile) && (!warteAufStream || steht(QStringLiteral("Stream vorverbunden")));
}

std::optional<int> VokamiProzess::stoppe() {
    // Runs on leaving by any of the returns, so what the program writes while quitting is printed
    // as well.
    const auto ausgeben = qScopeGuard([this] { gibFehlerausgabeAus(); });
    if (prozess_.state() == QProcess::NotRunning) return std::nullopt;
    // Set before the signal, so that befund() does not take the end that follows for one of the
    // program's own accord.
    gestoppt_ = true;
    // The signal goes to the program and not to the wrapper. dbus-run-session ends after its child
    // and hands on the child's exit status, which is what gets returned below.
    if (const qint64 programm = pid()) ::kill(static_cast<pid_t>(programm), SIGTERM);
    // A loopback backend may live in the caller's process: keep its event loop running
    // while the program says goodbye to it.
    if (warteBis([&] { return prozess_.state() == QProcess::NotRunning; }, 60000) &&
        prozess_.exitStatus() == QProcess::NormalExit)
        return prozess_.exitCode();
    // Reached after a crash, where these calls find nothing left to end, or after a minute of
    // waiting. Then the direct child gets SIGTERM and, five seconds later, SIGKILL.
    prozess_.terminate();
    if (!prozess_.waitForFinished(5000)) prozess_.kill();
    prozess_.waitForFinished(2000);
    return std::nullopt;
}

std::optional<int> VokamiProzess::warteAufEnde(int maxMs) {
    if (!warteBis([&] { return prozess_.state() == QProcess::NotRunning; }, maxMs))
        return std::nullopt;
    if (prozess_.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return prozess_.exitCode();
}

VokamiProzess::Ausgang VokamiProzess::starteNochmal(const QMap<QString, QString>& aenderungen,
                                                    const QStringList& vorweg) const {
    QProcessEnvironment umgebung = umgebung_;
    for (auto it = aenderungen.begin(); it != aenderungen.end(); ++it) {
        if (it.value().isEmpty())
            umgebung.remove(it.key());
        else
            umgebung.insert(it.key(), it.value());
    }
    QProcess zweiter;
    zweiter.setProcessEnvironment(umgebung);
    // With {"unshare", "-n"} this starts unshare with the arguments "-n" and the program's path.
    if (vorweg.isEmpty())
        zweiter.start(programm_, QStringList());
    else
        zweiter.start(vorweg.front(), vorweg.mid(1) << programm_);
    Ausgang a;
    if (!zweiter.waitForStarted(5000)) return a;
    // The running program answers the call meanwhile: keep the caller's loop going too.
    // A sanitizer build starts slowly on a loaded machine.
    if (!warteBis([&] { return zweiter.state() == QProcess::NotRunning; }, 120000)) {
        zweiter.kill();
        zweiter.waitForFinished(2000);
    } else if (zweiter.exitStatus() == QProcess::NormalExit) {
        a.code = zweiter.exitCode();
    }
    // Read after a kill or a crash too; the code then stays -1 but the text may tell why.
    a.fehlerausgabe = QString::fromUtf8(zweiter.readAllStandardError());
    return a;
}

qint64 VokamiProzess::pid() const {
    const qint64 huelle = prozess_.processId();
    // QProcess reports 0 while no process runs.
    if (huelle == 0) return 0;
    if (!bus_.isEmpty()) return huelle; // started without the session wrapper
    // The kernel lists the children of the wrapper's main thread here, separated by spaces. The
    // bus daemon can be among them, so the name decides below.
    QFile kinder(QStringLiteral("/proc/%1/task/%1/children").arg(huelle));
    if (!kinder.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& kind : kinder.readAll().trimmed().split(' ')) {
        QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(kind)));
        // The name in comm ends with a line break, hence the trimming. As long as the wrapper has
        // not started the program no name fits, and the result is 0.
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "vokami")
            return kind.toLongLong();
    }
    return 0;
}

VokamiProzess::Verbrauch VokamiProzess::verbrauch() const {
    const qint64 programm = pid();
    Verbrauch v;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(programm));
    if (programm == 0 || !stat.open(QIODevice::ReadOnly)) return v;
    const QString zeile = QString::fromLatin1(stat.readAll());
    // Fields after the command name, which may itself contain spaces and parentheses.
    const QStringList felder = zeile.mid(zeile.lastIndexOf(QLatin1Char(')')) + 2).split(' ');
    // The list begins with the third field of the line, the state, so indexes 11 and 12 are fields
    // 14 and 15: user and system time.
    v.cpuTicks = felder.value(11).toLongLong() + felder.value(12).toLongLong();
    // A line such as "VmRSS:    5120 kB" gives 5120.
    QFile status(QStringLiteral("/proc/%1/status").arg(programm));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& z : status.readAll().split('\n'))
            if (z.startsWith("VmRSS:"))
                v.rssKB = z.mid(6).trimmed().split(' ').value(0).toLongLong();
    return v;
}

double VokamiProzess::cpuProzent(int ms) const {
    const qint64 vorher = verbrauch().cpuTicks;
    // The condition never holds, so this runs the event loop for the whole of `ms`.
    warteBis([] { return false; }, ms);
    const qint64 nachher = verbrauch().cpuTicks;
    // From ticks to seconds to per cent: at 100 ticks a second, 50 ticks within 2000 ms are 0.5 of
    // 2 seconds, so 25. As a divisor, `ms` has to be above 0.
    return static_cast<double>(nachher - vorher) * 100.0 /
           static_cast<double>(sysconf(_SC_CLK_TCK)) / (ms / 1000.0);
}
