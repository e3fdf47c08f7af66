#include "Plattform/Unix/Prozessende.h"

#include "VokamiCore/Grundlagen/DateiLog.h"

#include <cstdio>
#include <cstdlib>

void Prozessende::ohneBibliotheksabbau(int code) {
    // The log's writer thread is not stopped by anyone now: its last lines go first, but a
    // stalled disk does not hold the end up for long.
    log().warte(2000);
    std::fflush(nullptr);
    std::_Exit(code);
}
