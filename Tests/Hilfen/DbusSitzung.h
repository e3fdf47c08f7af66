#pragma once

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class QProcess;

// A private D-Bus session bus for one test, with the services a test asks for.
// The constructor starts the bus and points DBUS_SESSION_BUS_ADDRESS of this process at
// it; the destructor stops every service, then the bus, and restores the variable.
// The bus activates nothing on its own: a service exists only when a test starts it, so
// a test without one sees a bus with no Secret Service rather than a stray daemon.
// Children die with the test process even when it crashes.
//
// More services (for example an accessibility bus) are started with starteDienst()
// and awaited with warteAufName(), like starteSchluesselbund() does.
class DbusSitzung {
public:
    DbusSitzung();
    ~DbusSitzung();
    DbusSitzung(const DbusSitzung&) = delete;
    DbusSitzung& operator=(const DbusSitzung&) = delete;

    bool laeuft() const { return !adresse_.isEmpty(); }
    const QString& adresse() const { return adresse_; }

    // gnome-keyring's Secret Service, unlocked with an empty password, with the session's
    // private data folder (kept across a restart). Returns the daemon once the default
    // collection exists and takes writes, else nullptr.
    QProcess* starteSchluesselbund();

    // The accessibility bus (at-spi-bus-launcher, which brings the registry), with
    // org.a11y.Status.IsEnabled switched on so toolkits that start afterwards expose their
    // trees. Returns the launcher once the bus is up, else nullptr.
    QProcess* starteAtspi();

    // The environment for a child that should live on this bus: the process environment
    // with this bus's address and the session's private runtime and data folders.
    QProcessEnvironment umgebung() const;

    // Starts a program on this bus; `eingabe` is written to its stdin, which is then
    // closed. Stopped (terminate, then kill) before the bus, newest first.
    // `zusatz` adds variables to umgebung() for this program alone.
    QProcess* starteDienst(const QString& programm, const QStringList& argumente,
                           const QByteArray& eingabe = {}, const QProcessEnvironment& zusatz = {});

    // Stops a started service now (terminate, then kill) and waits until it is gone.
    void stoppeDienst(QProcess* dienst);

    // Polls until `name` has an owner on this bus.
    bool warteAufName(const QString& name, int maxMs = 10000);

    // A private Qt connection to this bus (QDBusConnection::sessionBus() may already be
    // bound to another bus for the rest of the process).
    QDBusConnection verbindung() const;

private:
    void stoppe(QProcess& prozess);

    QTemporaryDir ordner_;
    std::unique_ptr<QProcess> bus_;
    std::vector<std::unique_ptr<QProcess>> dienste_;
    QString adresse_;
    QString verbindungsName_;
    QByteArray alteAdresse_;
    bool hatteAlteAdresse_ = false;
};
