#pragma once

#include "VokamiCore/Grundlagen/DateiLog.h"

// The run's log file once every line handed to it so far is on disk. Tests that read,
// measure or remove the file take its path from here, not from the log itself: the lines
// reach the file on the log's own thread.
inline const QString& geschriebenesLog() {
    log().warte(30000);
    return log().pfad();
}
