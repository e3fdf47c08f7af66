#pragma once

#include "VokamiCore/Einrichtung/Systembefund.h"

#include <QString>

// The five readiness flags of the permission window and the wizard, read from what the
// probes found, with what each row offers when its feature is not available: an action
// button, a hint, or nothing. Rows say "available", never "allowed", and nothing here
// asks the user for anything.
struct Rechtestand {
    enum class Aktion { keine, stummAus, toneinstellungen, lesenEinschalten };
    enum class Hinweis {
        keiner,
        keinTonPanel,      // no sound settings program is installed
        keinTonServer,     // no sound server answered: nothing to set until one runs
        x11Sitzung,        // how to start an X11 session
        nichtUnterWayland, // the feature cannot work under Wayland
        neustartNoetig,    // apps already running may need a restart
        keinLesebus,       // the accessibility bus does not answer
        lesenGescheitert   // switching reading on failed although the bus answers
    };

    struct Zeile {
        bool ok = false;
        Aktion aktion = Aktion::keine; // offered only while not ok
        Hinweis hinweis = Hinweis::keiner;
        QString detail; // outside text shown as is (the device name), or empty

        bool operator==(const Zeile&) const = default;
    };

    Zeile mikro;          // microphone
    Zeile bedienung;      // keys and typing
    Zeile bildschirm;     // screen pictures
    Zeile vollzugriff;    // reading other applications
    Zeile automation;     // window control
    bool wayland = false; // the line above the rows says what cannot work in this session

    // Microphone, keys and typing, and screen pictures; the two assistant rows do not count.
    bool allesOK() const { return mikro.ok && bedienung.ok && bildschirm.ok; }
    // lesenSoebenEingeschaltet: this run switched the accessibility switch on, so apps
    // already running may need a restart; lesenGescheitert: this run's last try failed.
    static Rechtestand aus(const Systembefund& befund, bool lesenSoebenEingeschaltet = false,
                           bool lesenGescheitert = false);

    bool operator==(const Rechtestand&) const = default;
};
