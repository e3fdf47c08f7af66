#pragma once

struct _GMainContext;

// Which GLib context serves libatspi's D-Bus connections.
//
// libatspi opens a direct connection to every application that offers one and puts it on
// GLib's default context, whatever context it was told to use. In a Qt program that context
// is the GUI thread's: it then reads the replies the AT-SPI worker is waiting for, and the
// worker's call sits out its whole time-out (15 s for an application it has just met) and
// fails. While a context is set here, every connection libatspi would put on the default
// context goes onto it instead.
namespace AtspiKontext {
// nullptr: back to libatspi's own choice.
void setze(_GMainContext* kontext);
} // namespace AtspiKontext
