/*
 * Runs the Tk script under wish through the base class's process handling.
 */
#include "Hilfen/TkSenkeProzess.h"

TkSenkeProzess::TkSenkeProzess(const QProcessEnvironment& umgebung)
    : QtSenkeProzess(QStringLiteral("/usr/bin/wish"), {QStringLiteral(VOKAMI_TK_SENKE)}, umgebung,
                     30000) {}
