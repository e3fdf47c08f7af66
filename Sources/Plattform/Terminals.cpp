/*
 * Picks the way text is put into a window by looking up both parts of its WM_CLASS in two fixed
 * name lists. A hit in the first list means typing, a hit in the second Ctrl+Shift+V, and a window
 * found in neither gets Ctrl+V.
 */
#include "Plattform/Terminals.h"

#include <QStringList>

namespace Terminals {
namespace {
bool enthaelt(const QStringList& liste, const QString& klasse, const QString& name) {
    // Whole names are compared and one matching part is enough: "XTerm" hits "xterm", but
    // "xterm-neu" hits nothing.
    for (const auto& eintrag : liste)
        if (eintrag.compare(klasse, Qt::CaseInsensitive) == 0 ||
            eintrag.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

Einfuegeweg fuer(const QString& klasse, const QString& name) {
    static const QStringList nurPrimary = {
        "xterm", "uxterm", "urxvt", "rxvt", "rxvt-unicode", "st", "st-256color", "eterm", "aterm",
    };
    static const QStringList strgUmschaltV = {
        "gnome-terminal",
        "gnome-terminal-server",
        "kgx",
        "org.gnome.console",
        "konsole",
        "kitty",
        "alacritty",
        "tilix",
        "terminator",
        "xfce4-terminal",
        "mate-terminal",
        "lxterminal",
        "qterminal",
        "terminology",
        "guake",
        "tilda",
        "sakura",
        "terminal",
        "org.wezfurlong.wezterm",
        "wezterm",
        "yakuake",
        "cool-retro-term",
        "deepin-terminal",
        "io.elementary.terminal",
        "ptyxis",
        "com.system76.cosmicterm",
        "blackbox",
        "contour",
        "foot",
        "termite",
    };
    // This list goes first, so a window whose two parts hit different lists is typed into.
    if (enthaelt(nurPrimary, klasse, name)) return Einfuegeweg::tippen;
    if (enthaelt(strgUmschaltV, klasse, name)) return Einfuegeweg::strgUmschaltV;
    return Einfuegeweg::strgV;
}
} // namespace Terminals
