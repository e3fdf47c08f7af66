#pragma once

#include "VokamiCore/Audio/Lautstaerke.h"

#include <QMap>

#include <functional>
#include <vector>

// Output devices in memory. Records every write; a device can lack volume or mute
// control, and writes can be made to fail.
class FakeLautstaerke final : public Lautstaerke {
public:
    QMap<QString, Pegelstand> geraete;
    QString standard;
    std::vector<Pegelstand> schreibvorgaenge;
    bool schreibenScheitert = false;
    std::function<void(const Pegelstand&)> beimSetzen; // sees writes even after the fake died

    void fuege(const Pegelstand& stand) { geraete.insert(stand.geraet, stand); }

    std::optional<Pegelstand> lese() override { return lese(standard); }
    std::optional<Pegelstand> lese(const QString& geraet) override {
        if (!geraete.contains(geraet)) return std::nullopt;
        return geraete.value(geraet);
    }
    bool setze(const Pegelstand& stand) override {
        schreibvorgaenge.push_back(stand);
        if (beimSetzen) beimSetzen(stand);
        if (schreibenScheitert || !geraete.contains(stand.geraet)) return false;
        Pegelstand& ziel = geraete[stand.geraet];
        if (!stand.kanaele.empty()) {
            if (ziel.kanaele.size() != stand.kanaele.size()) return false;
            ziel.kanaele = stand.kanaele;
        }
        if (stand.stumm) {
            if (!ziel.stumm) return false;
            ziel.stumm = stand.stumm;
        }
        return true;
    }
};
