#pragma once

#include <QString>

#include <optional>

// What the readiness probes found on this desktop, before it is read as the five flags
// (Rechtestand). Linux has no permission model for desktop programs: these are the facts
// that decide whether each feature works. Everything false or empty means "not found".
struct Systembefund {
    // The session.
    bool wayland = false;            // a Wayland session, also when this process uses XWayland
    bool x11 = false;                // an X server answered
    bool xinput21 = false;           // XInput 2.1 or later (global keys)
    bool xtest = false;              // XTEST (synthetic keys)
    bool injektorLaeuft = false;     // the typing worker runs
    bool bildschirmGreifbar = false; // a 1×1 grab of the screen worked
    bool aktivesFenster = false;     // the window manager publishes _NET_ACTIVE_WINDOW

    // The sound server's default source.
    struct Quelle {
        QString name;
        QString beschreibung; // as the sound server names it for people
        bool stumm = false;
        bool lautlos = false; // volume at zero on every channel
    };
    bool tonServer = false;          // the sound server answered
    std::optional<Quelle> quelle;    // none: no default source
    std::optional<QString> mikrofon; // the capture device's name; none: no device listed
    bool toneinstellungen = false;   // a sound settings program is installed

    // The accessibility switch (AT-SPI); none: no answer.
    std::optional<bool> lesenAn;
};
