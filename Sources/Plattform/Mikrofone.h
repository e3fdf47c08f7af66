#pragma once

#include "Plattform/Mikrofon.h"

#include <memory>
#include <vector>

// The input devices of the system. Main thread.
class Mikrofone {
public:
    virtual ~Mikrofone() = default;
    // Microphones in the system's order; monitors of outputs are not microphones, and a
    // device without a name is left out.
    virtual std::vector<Mikrofon> liste() = 0;
    // The system's default input; empty when it cannot be told.
    virtual QString standardUID() = 0;
};

std::unique_ptr<Mikrofone> erzeugeMikrofone(); // Linux: QtMikrofone
