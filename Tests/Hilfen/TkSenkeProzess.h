#pragma once

#include "Hilfen/QtSenkeProzess.h"

// The Tk sink (Tests/Gegenstellen/TkSenke.tcl, Debian's wish) as a child process: a Tk
// text widget with an undo history, speaking the Qt sink's lines (no selections).
class TkSenkeProzess : public QtSenkeProzess {
public:
    explicit TkSenkeProzess(
        const QProcessEnvironment& umgebung = QProcessEnvironment::systemEnvironment());
};
