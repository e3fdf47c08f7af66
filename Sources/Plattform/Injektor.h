#pragma once

#include "Plattform/Tastenauftrag.h"
#include "Plattform/Tastenergebnis.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <memory>

class EigeneEingabe;

// Synthetic keyboard input into whatever window has the focus. Jobs may be queued from
// any thread; each completes (on its promise) once the keys are through the X server.
class Injektor {
public:
    virtual ~Injektor() = default;
    // True when synthetic input can work at all: X11 session, XTEST, worker running.
    virtual bool bereit() const = 0;
    virtual Zusage<Tastenergebnis> reiheEin(Tastenauftrag auftrag) = 0;
};

// Linux: X11Injektor (own Display* and thread). Never null; bereit() tells whether it works.
std::unique_ptr<Injektor> erzeugeInjektor(EigeneEingabe& eigeneEingabe);
