#pragma once

#include "Plattform/Audio/PulseVerbindung.h"
#include "VokamiCore/Audio/Lautstaerke.h"

// Volume and mute of the sound server's sinks. Channel volumes are passed on as
// fractions of the server's normal volume: v / 65536 is exact in a double, so a saved
// state is put back bit for bit.
class PulseLautstaerke final : public Lautstaerke {
public:
    PulseLautstaerke();

    std::optional<Pegelstand> lese() override;
    std::optional<Pegelstand> lese(const QString& geraet) override;
    bool setze(const Pegelstand& stand) override;

private:
    PulseVerbindung verbindung_;
};
