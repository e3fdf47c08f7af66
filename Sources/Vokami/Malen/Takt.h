#pragma once

#include <QTimer>

namespace Takt {

// Runs a frame timer only while its animation moves; a timer already running keeps its phase.
inline void schalte(QTimer& takt, bool an) {
    if (an && !takt.isActive())
        takt.start();
    else if (!an && takt.isActive())
        takt.stop();
}

} // namespace Takt
