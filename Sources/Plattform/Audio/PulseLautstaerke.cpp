/*
 * Reads and restores sink volume and mute over a single PulseVerbindung. A state carries the
 * sink's name, so setze() addresses the sink that was read, even if the default has changed since.
 */
#include "Plattform/Audio/PulseLautstaerke.h"

#include <algorithm>
#include <cmath>

PulseLautstaerke::PulseLautstaerke()
    : verbindung_("Vokami Lautstärke") {}

std::unique_ptr<Lautstaerke> erzeugeLautstaerke() {
    return std::make_unique<PulseLautstaerke>();
}

std::optional<Pegelstand> PulseLautstaerke::lese() {
    const auto standard = verbindung_.standard();
    if (!standard || standard->senke.isEmpty()) return std::nullopt;
    return lese(standard->senke);
}

std::optional<Pegelstand> PulseLautstaerke::lese(const QString& geraet) {
    const auto senke = verbindung_.senke(geraet);
    if (!senke) return std::nullopt;
    Pegelstand stand{senke->name, {}, senke->stumm};
    // One fraction per channel: 32768 of 65536 becomes 0.5, and values above 1.0 are kept.
    for (unsigned k = 0; k < senke->lautstaerke.channels; ++k)
        stand.kanaele.push_back(static_cast<double>(senke->lautstaerke.values[k]) / PA_VOLUME_NORM);
    return stand;
}

bool PulseLautstaerke::setze(const Pegelstand& stand) {
    bool ok = true;
    // No channels means the volume stays as it is and just the mute may change.
    if (!stand.kanaele.empty()) {
        if (stand.kanaele.size() > PA_CHANNELS_MAX) return false;
        pa_cvolume v{};
        v.channels = static_cast<uint8_t>(stand.kanaele.size());
        for (std::size_t k = 0; k < stand.kanaele.size(); ++k) {
            const double roh = std::clamp(stand.kanaele[k] * PA_VOLUME_NORM, 0.0,
                                          static_cast<double>(PA_VOLUME_MAX));
            v.values[k] = static_cast<pa_volume_t>(std::llround(roh));
        }
        ok = verbindung_.setzeLautstaerke(stand.geraet, v);
    }
    // The call stands before "&& ok", so mute is still set when the volume failed.
    if (stand.stumm) ok = verbindung_.setzeStumm(stand.geraet, *stand.stumm) && ok;
    return ok;
}
