#pragma once

#include <atomic>
#include <chrono>

struct _AtspiAccessible;
struct _AtspiApplication;
struct DBusConnection;
struct _GMainContext;

// libatspi's connection to the accessibility bus, made on first use and made again when
// it failed (no bus yet, a registration that got no reply on a loaded machine) or broke
// (the bus went away). libatspi keeps a failed start for the whole process unless it is
// shut down first, and it keeps what it knew of applications after a shutdown; both are
// dealt with here. Not thread-safe (neither is libatspi): only the AT-SPI worker uses it.
class AtspiVerbindung {
public:
    // `verbindet` is true while a try to connect runs (it may hang for a while).
    AtspiVerbindung(_GMainContext* kontext, std::atomic<bool>& verbindet);
    ~AtspiVerbindung();
    AtspiVerbindung(const AtspiVerbindung&) = delete;
    AtspiVerbindung& operator=(const AtspiVerbindung&) = delete;

    // True when libatspi has a working connection. Without one it tries to connect, at
    // most once per pause, so reads in between answer at once.
    bool steht();

    // An application record of the old bus that libatspi hands out again after a new
    // connection (it keeps them by bus name, emptied, and names repeat on a new bus) is
    // pointed at the current bus. Call on the desktop and on each application before use.
    static void belebe(_AtspiAccessible* objekt);

    static constexpr std::chrono::milliseconds pause{500};

private:
    bool verbinde();

    _GMainContext* kontext_;
    std::atomic<bool>& verbindet_;
    DBusConnection* bus_ = nullptr; // the connection libatspi works over, while it stands
    _AtspiApplication* registratur_ = nullptr; // the desktop's record, kept across a new start
    bool gestartet_ = false;                   // atspi_init ran (successfully or not)
    bool gemeldet_ = false;                    // a failure was logged since the last success
    std::chrono::steady_clock::time_point naechsterVersuch_{};
};
