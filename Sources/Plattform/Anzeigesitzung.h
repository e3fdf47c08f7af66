#pragma once

// What kind of graphical session this process runs in.
namespace Anzeigesitzung {
// A Wayland session (also when this process itself talks to XWayland): synthetic keys,
// global grabs and screen grabs of other applications do not work there.
bool istWayland();
// An X server is reachable (DISPLAY set) and the session is not Wayland.
bool istX11();
} // namespace Anzeigesitzung
