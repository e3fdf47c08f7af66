#include <atspi/atspi.h>

#include "Plattform/Atspi/AtspiVerbindung.h"

#include "Plattform/Atspi/AtspiGriff.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

namespace {
constexpr int verbindungsfristMs = 2000;
constexpr int anlaufMs = 15000; // an application met for the first time may answer slowly
} // namespace

AtspiVerbindung::AtspiVerbindung(GMainContext* kontext, std::atomic<bool>& verbindet)
    : kontext_(kontext)
    , verbindet_(verbindet) {}

AtspiVerbindung::~AtspiVerbindung() {
    if (gestartet_) atspi_exit();
    if (bus_) dbus_connection_unref(bus_);
    if (registratur_) g_object_unref(registratur_);
}

bool AtspiVerbindung::steht() {
    if (bus_ && dbus_connection_get_is_connected(bus_)) return true;
    if (bus_) {
        log().schreibe(QStringLiteral("AX: Verbindung zum Barrierefreiheitsbus verloren"));
        dbus_connection_unref(bus_);
        bus_ = nullptr;
        naechsterVersuch_ = {};
    }
    const auto jetzt = std::chrono::steady_clock::now();
    if (jetzt < naechsterVersuch_) return false;
    verbindet_ = true;
    const bool ok = verbinde();
    verbindet_ = false;
    naechsterVersuch_ = std::chrono::steady_clock::now() + pause;
    return ok;
}

bool AtspiVerbindung::verbinde() {
    // libatspi answers every later start with "already started", even after a failed one,
    // and then aborts the process on the first call that needs the bus: shut down first.
    if (gestartet_) atspi_exit();
    gestartet_ = true;
    const int fehler = atspi_init();
    DBusConnection* bus = fehler == 0 ? atspi_get_a11y_bus() : nullptr;
    if (!bus || !dbus_connection_get_is_connected(bus)) {
        if (!gemeldet_) log().schreibe(QStringLiteral("AX: AT-SPI nicht verfügbar"));
        gemeldet_ = true;
        return false;
    }
    // The first start moves the connection onto the worker's loop; a later one reaches it
    // through AtspiKontext, since libatspi skips a context it already has.
    atspi_set_main_context(kontext_);
    atspi_set_timeout(verbindungsfristMs, anlaufMs);
    bus_ = dbus_connection_ref(bus);
    if (registratur_) {
        // The desktop's record survived the shutdown without a bus: a new desktop would
        // be read through it and fail.
        auto* app = registratur_;
        if (!app->bus) app->bus = dbus_connection_ref(bus);
        if (!app->hash)
            app->hash = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_object_unref);
    } else if (AtspiGriff::Zugang desktop{atspi_get_desktop(0)}) {
        registratur_ =
            static_cast<AtspiApplication*>(g_object_ref(ATSPI_OBJECT(desktop.get())->app));
    }
    if (gemeldet_) log().schreibe(QStringLiteral("AX: mit dem Barrierefreiheitsbus verbunden"));
    gemeldet_ = false;
    return true;
}

void AtspiVerbindung::belebe(AtspiAccessible* objekt) {
    AtspiApplication* app = objekt ? ATSPI_OBJECT(objekt)->app : nullptr;
    if (!app || (app->bus && dbus_connection_get_is_connected(app->bus))) return;
    DBusConnection* bus = atspi_get_a11y_bus();
    if (!bus || !dbus_connection_get_is_connected(bus)) return;
    if (app->bus) dbus_connection_unref(app->bus);
    app->bus = dbus_connection_ref(bus);
    if (!app->hash)
        app->hash = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_object_unref);
}
