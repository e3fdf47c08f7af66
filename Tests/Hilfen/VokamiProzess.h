#pragma once

#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

// The real program for tests and benchmarks: started through dbus-run-session (a private
// session bus) with its XDG folders below one directory, on a given X server and sound
// server. The destructor stops it. Its standard error goes to a file below the folder (a
// pipe nobody reads could stall it) and is printed when it stops; befund() reads a
// sanitizer report or a crash from it.
class VokamiProzess {
public:
    explicit VokamiProzess(QString ordner);
    ~VokamiProzess();
    VokamiProzess(const VokamiProzess&) = delete;
    VokamiProzess& operator=(const VokamiProzess&) = delete;

    // A path below the folder, e.g. "state/vokami/vokami.log".
    QString pfad(const QString& rest) const;
    // Runs the program on this session bus instead of a private one of its own, for tests
    // that prepare services there (a keyring). Call before starte().
    void nutzeBus(QString adresse) { bus_ = std::move(adresse); }
    // Starts this program instead of the one built here (an installed copy, say). Call
    // before starte().
    void nutzeProgramm(QString pfad) { programm_ = std::move(pfad); }

    // Replaces the settings file with these entries.
    bool schreibeEinstellungen(const QJsonObject& werte) const;
    // The settings file as it is now on disk (empty when there is none or it does not parse).
    QJsonObject einstellungen() const;
    // The first-run wizard would take the focus from the windows tests type into: starte()
    // marks it as done in the settings unless a test asks for the first run with this.
    void mitErstlauf() { erstlauf_ = true; }
    bool warteAufStream = true;
    // The log line starte() waits for. A test that acts the moment an earlier step reports
    // names that step's line (and waits for no stream).
    QString startZeile = QStringLiteral("App gestartet");
    // How long starte() waits for each step; generous, as a sanitizer build starts slowly
    // on a loaded machine.
    int startFristMs = 60000;

    // Starts without XDG_RUNTIME_DIR, as from a shell that lacks it. Call before starte().
    void ohneLaufzeitordner() { ohneLaufzeitordner_ = true; }

    // Starts the program and waits until it runs and has warmed up its stream (unless a
    // test turns that wait off: a refused backend address opens none); false when it did
    // not get there (or the settings file could not be prepared). `umgebung` names the
    // sound server; `display` the X server.
    bool starte(QProcessEnvironment umgebung, const QString& display);
    // Asks the program to quit (SIGTERM) and waits; its exit status, or nullopt when it
    // had to be killed or did not run.
    std::optional<int> stoppe();
    // Waits until the program ended on its own (a quit from its own window); its exit
    // status, or nullopt when it still runs after maxMs or crashed.
    std::optional<int> warteAufEnde(int maxMs);

    // A second start beside the running program, with its environment and these changes
    // (an empty value removes the variable), run through `vorweg` when given (a command and
    // its arguments, e.g. {"unshare", "-n"}); waits for it to end.
    struct Ausgang {
        int code = -1; // -1: it did not end by itself
        QString fehlerausgabe;
    };
    Ausgang starteNochmal(const QMap<QString, QString>& aenderungen = {},
                          const QStringList& vorweg = {}) const;

    qint64 pid() const; // the program itself, not dbus-run-session; 0 when not running
    QString logText() const;
    // What the program wrote to standard error since its last start.
    QString fehlerausgabe() const;
    // "" while all is well; else what went wrong: the lines of a sanitizer report
    // (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer's "runtime error"), or
    // that the program ended on its own or by a signal.
    QString befund() const;
    // Only the lines of a sanitizer report; a test fails on one when the program stops.
    QString sanitizerBericht() const;

    struct Verbrauch {
        qint64 cpuTicks = 0; // user + system, in clock ticks
        qint64 rssKB = 0;
    };
    Verbrauch verbrauch() const;
    // CPU use in per cent of one core over the next `ms`, with the event loop running.
    double cpuProzent(int ms) const;

private:
    QString ordner_;
    bool markiereEingerichtet() const;

    void gibFehlerausgabeAus();

    QString bus_;
    QString programm_;
    bool erstlauf_ = false;
    bool ohneLaufzeitordner_ = false;
    QProcessEnvironment umgebung_;
    bool gestartet_ = false;
    bool gestoppt_ = false;   // stoppe() ended it, not the program itself
    bool ausgegeben_ = false; // this run's standard error was printed
    qint64 fehlerAnfang_ = 0; // where this run's standard error starts in the file
    QProcess prozess_;
};
