# A GTK window with a text view that receives text like any application would, for tests
# of input from outside and of reading the accessibility tree: GTK 3 serves that tree
# through its ATK bridge, GTK 4 through its own AT-SPI code.
# Argument 1: "3" or "4" (the GTK version). --klasse sets the window class.
# stdin commands: "setze <base64>", "waehle <start> <laenge>" (in characters), "lies",
# "fokus". stdout: "FENSTER <id>" once shown, "TEXT <base64> <µs>" on every change and on
# "lies", with the monotonic clock's time of the report, "GEWAEHLT" after a selection.
# Runs with Debian's python3 and its python3-gi.
import base64
import os
import sys
import time

import gi

VERSION = sys.argv[1] if len(sys.argv) > 1 else "3"
gi.require_version("Gtk", VERSION + ".0")
gi.require_version("GdkX11", VERSION + ".0")
from gi.repository import GdkX11, GLib, Gtk  # noqa: E402

klasse = "GtkSenke"
if "--klasse" in sys.argv:
    klasse = sys.argv[sys.argv.index("--klasse") + 1]
GLib.set_prgname(klasse)


def schreibe(zeile):
    sys.stdout.write(zeile + "\n")
    sys.stdout.flush()


schleife = GLib.MainLoop()
if VERSION == "4":
    Gtk.init()
    fenster = Gtk.Window(title="GtkSenke")
else:
    Gtk.init(None)
    fenster = Gtk.Window(title="GtkSenke")
    fenster.set_wmclass(klasse, klasse)
fenster.set_default_size(500, 300)
ansicht = Gtk.TextView()
puffer = ansicht.get_buffer()
if VERSION == "4":
    fenster.set_child(ansicht)
else:
    fenster.add(ansicht)
fenster.connect("destroy" if VERSION == "3" else "close-request",
                lambda *a: schleife.quit())


def inhalt():
    return puffer.get_text(puffer.get_start_iter(), puffer.get_end_iter(), True)


def melde(*_):
    jetzt = int(time.monotonic() * 1_000_000)
    schreibe("TEXT " + base64.b64encode(inhalt().encode()).decode() + " " + str(jetzt))


puffer.connect("changed", melde)
eingang = b""


def lies_eingabe(*_):
    global eingang
    block = os.read(0, 4096)
    if not block:
        schleife.quit()
        return False
    eingang += block
    while b"\n" in eingang:
        zeile, eingang = eingang.split(b"\n", 1)
        teile = zeile.decode().split(" ")
        befehl = teile[0]
        if befehl == "setze":
            puffer.set_text(base64.b64decode(teile[1] if len(teile) > 1 else "").decode())
            melde()
        elif befehl == "waehle":
            start, laenge = int(teile[1]), int(teile[2])
            puffer.select_range(puffer.get_iter_at_offset(start),
                                puffer.get_iter_at_offset(start + laenge))
            ansicht.grab_focus()
            schreibe("GEWAEHLT")
        elif befehl == "lies":
            melde()
        elif befehl == "fokus":
            fenster.present()
            ansicht.grab_focus()
    return True


GLib.unix_fd_add_full(GLib.PRIORITY_DEFAULT, 0,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, lies_eingabe)


def gezeigt():
    if VERSION == "4":
        oberflaeche = fenster.get_surface()
        if oberflaeche is None:
            return True
        xid = oberflaeche.get_xid()
    else:
        xid = fenster.get_window().get_xid()
    schreibe("FENSTER " + str(xid))
    return False


if VERSION == "4":
    fenster.present()
else:
    fenster.show_all()
ansicht.grab_focus()
GLib.idle_add(gezeigt)
schleife.run()
