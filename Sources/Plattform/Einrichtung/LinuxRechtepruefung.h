#pragma once

#include "Plattform/Mikrofone.h"
#include "VokamiCore/Einrichtung/Rechtepruefung.h"

#include <QByteArray>

#include <chrono>
#include <memory>

class Barrierefreiheit;
class Bildschirmfoto;
class Injektor;

// The readiness probes on a Linux desktop. The sound server and the X server are asked
// on worker threads over connections of their own, the accessibility switch on its
// worker; the answers come back to the main thread, and whatever has not answered by the
// deadline counts as not found. The screen grab (one pixel) and the device list are
// asked on the main thread, the list only once the sound server has answered.
class LinuxRechtepruefung final : public Rechtepruefung {
public:
    struct Dienste {
        const Injektor* injektor = nullptr;   // null: no typing worker
        Bildschirmfoto* foto = nullptr;       // null: no screen pictures
        Barrierefreiheit* ax = nullptr;       // null: no accessibility bus
        std::unique_ptr<Mikrofone> mikrofone; // null: the system's
        QByteArray display;                   // the X server to ask; empty: DISPLAY
        std::chrono::milliseconds frist{1000};
    };

    explicit LinuxRechtepruefung(Dienste dienste);
    ~LinuxRechtepruefung() override;

    QCoro::Task<Systembefund> pruefe() override;
    QCoro::Task<bool> hebeStummAuf() override;
    QCoro::Task<bool> schalteLesenEin() override;
    bool oeffneToneinstellungen() override;

private:
    Dienste d_;
};
