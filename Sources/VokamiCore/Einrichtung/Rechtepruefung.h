#pragma once

#include "VokamiCore/Einrichtung/Systembefund.h"

#include <QCoro/QCoroTask>

// The desktop facilities the permission window and the wizard probe and the few things
// their rows can do about them. Main thread: every call starts and resumes there, and
// blocking work runs elsewhere, so a probe never holds up the interface. Nothing throws.
class Rechtepruefung {
public:
    virtual ~Rechtepruefung() = default;
    // Probes everything; each probe has about a second before it counts as not found.
    virtual QCoro::Task<Systembefund> pruefe() = 0;
    // Switches the default source's mute off; false when that failed.
    virtual QCoro::Task<bool> hebeStummAuf() = 0;
    // Switches the accessibility switch on; false when that failed.
    virtual QCoro::Task<bool> schalteLesenEin() = 0;
    // Opens the desktop's sound settings; false when no known program is installed.
    virtual bool oeffneToneinstellungen() = 0;
};
