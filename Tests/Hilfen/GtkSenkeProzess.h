#pragma once

#include "Hilfen/QtSenkeProzess.h"

// The GTK sink (Tests/Gegenstellen/GtkSenke.py, Debian's python3-gi) as a child process:
// a GTK 3 or GTK 4 window with a text view, speaking the Qt sink's lines. Selections are
// given in characters. Starting Python and GTK takes seconds on a loaded machine.
class GtkSenkeProzess : public QtSenkeProzess {
public:
    enum class Version { gtk3, gtk4 };

    explicit GtkSenkeProzess(
        Version version, const QString& klasse = {},
        const QProcessEnvironment& umgebung = QProcessEnvironment::systemEnvironment());
};
