#include <atspi/atspi.h>

#include "Plattform/Atspi/AtspiKontext.h"

#include <dlfcn.h>

#include <atomic>

namespace {
std::atomic<GMainContext*> ziel{nullptr};

using Einrichtung = void (*)(DBusConnection*, GMainContext*);

Einrichtung libatspisEinrichtung() {
    static const auto original =
        reinterpret_cast<Einrichtung>(dlsym(RTLD_NEXT, "atspi_dbus_connection_setup_with_g_main"));
    return original;
}
} // namespace

namespace AtspiKontext {
void setze(GMainContext* kontext) {
    ziel.store(kontext);
}
} // namespace AtspiKontext

// Takes the place of libatspi's function of the same name for the whole process (libatspi
// calls it through its own symbol table): the connection goes onto the set context where
// libatspi would have chosen the default one, then libatspi's own function sets it up.
extern "C" void atspi_dbus_connection_setup_with_g_main(DBusConnection* verbindung,
                                                        GMainContext* kontext) {
    GMainContext* gesetzt = ziel.load();
    if (gesetzt && (!kontext || kontext == g_main_context_default())) kontext = gesetzt;
    if (const Einrichtung original = libatspisEinrichtung()) original(verbindung, kontext);
}
