#pragma once

#include <QString>

#include <sys/types.h>

// A private D-Bus session bus for one test (dbus-daemon --session), stopped in the
// destructor. Connect with QDBusConnection::connectToBus(adresse(), name); the process's
// DBUS_SESSION_BUS_ADDRESS is left alone.
class DBusSitzung {
public:
    DBusSitzung();
    ~DBusSitzung();
    DBusSitzung(const DBusSitzung&) = delete;
    DBusSitzung& operator=(const DBusSitzung&) = delete;

    bool laeuft() const { return !adresse_.isEmpty(); }
    QString adresse() const { return adresse_; }

private:
    QString adresse_;
    pid_t pid_ = -1;
};
