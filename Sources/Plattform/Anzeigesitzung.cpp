/*
 * Judges the session from environment variables alone; Wayland wins when both display variables
 * are set, as under XWayland.
 */
#include "Plattform/Anzeigesitzung.h"

#include <QByteArray>
#include <QtGlobal>

namespace Anzeigesitzung {
bool istWayland() {
    return qgetenv("XDG_SESSION_TYPE") == "wayland" ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool istX11() {
    return !istWayland() && !qEnvironmentVariableIsEmpty("DISPLAY");
}
} // namespace Anzeigesitzung
