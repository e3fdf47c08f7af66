#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The state of one output device. Reading fills what the device has; writing changes
// only the parts that are given.
struct Pegelstand {
    QString geraet;              // the device's stable name
    std::vector<double> kanaele; // per-channel volume, 1.0 = 100 %; empty: none / leave
    std::optional<bool> stumm;   // nullopt: no mute control / leave
};

// Volume and mute of the system's audio outputs.
class Lautstaerke {
public:
    virtual ~Lautstaerke() = default;
    virtual std::optional<Pegelstand> lese() = 0; // the default output; nullopt: none
    virtual std::optional<Pegelstand> lese(const QString& geraet) = 0;
    virtual bool setze(const Pegelstand& stand) = 0;
};

std::unique_ptr<Lautstaerke> erzeugeLautstaerke(); // Linux: PulseLautstaerke
