/*
 * Builds the command line and environment for the GTK sink and hands both to QtSenkeProzess, which
 * runs the child.
 */
#include "Hilfen/GtkSenkeProzess.h"

namespace {
QStringList argumente(GtkSenkeProzess::Version version, const QString& klasse) {
    QStringList a{QStringLiteral(VOKAMI_GTK_SENKE), version == GtkSenkeProzess::Version::gtk3
                                                        ? QStringLiteral("3")
                                                        : QStringLiteral("4")};
    if (!klasse.isEmpty()) a << QStringLiteral("--klasse") << klasse;
    return a;
}

// Works on its own copy of the environment. It forces the X11 backend, keeps GSettings in memory,
// away from the user's stored settings, and removes NO_AT_BRIDGE, which would switch off GTK's
// accessibility bridge.
QProcessEnvironment gtkUmgebung(QProcessEnvironment u) {
    u.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("x11"));
    u.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    u.remove(QStringLiteral("NO_AT_BRIDGE"));
    return u;
}
} // namespace

// python3-gi belongs to Debian's interpreter, whatever python3 comes first on PATH.
GtkSenkeProzess::GtkSenkeProzess(Version version, const QString& klasse,
                                 const QProcessEnvironment& umgebung)
    : QtSenkeProzess(QStringLiteral("/usr/bin/python3"), argumente(version, klasse),
                     gtkUmgebung(umgebung), 60000) {}
