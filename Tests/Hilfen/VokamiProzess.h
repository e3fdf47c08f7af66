#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

// The real program for tests and benchmarks: started through dbus-run-session (a private
// session bus) with its XDG folders below one directory, on a given X server and sound
// server. The destructor stops it.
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

    // Replaces the settings file with these entries.
    bool schreibeEinstellungen(const QJsonObject& werte) const;
    // The first-run wizard would take the focus from the windows tests type into: starte()
    // marks it as done in the settings unless a test asks for the first run with this.
    void mitErstlauf() { erstlauf_ = true; }
    bool warteAufStream = true;

    // Starts the program and waits until it runs and has warmed up its stream (unless a
    // test turns that wait off: a refused backend address opens none); false when it did
    // not get there (or the settings file could not be prepared). `umgebung` names the
    // sound server; `display` the X server.
    bool starte(QProcessEnvironment umgebung, const QString& display);
    // Asks the program to quit (SIGTERM) and waits; its exit status, or nullopt when it
    // had to be killed or did not run.
    std::optional<int> stoppe();

    qint64 pid() const; // the program itself, not dbus-run-session; 0 when not running
    QString logText() const;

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

    QString bus_;
    bool erstlauf_ = false;
    QProcess prozess_;
};
