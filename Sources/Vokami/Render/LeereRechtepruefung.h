#pragma once

#include "VokamiCore/Einrichtung/Rechtepruefung.h"

// The readiness check of a render run: every probe finds nothing and every action does
// nothing, at once. So the wizard's picture shows every feature missing, the same on
// every machine, and no probe reaches the sound server, the X server or the
// accessibility bus.
class LeereRechtepruefung final : public Rechtepruefung {
public:
    QCoro::Task<Systembefund> pruefe() override;
    QCoro::Task<bool> hebeStummAuf() override;
    QCoro::Task<bool> schalteLesenEin() override;
    bool oeffneToneinstellungen() override;
};
