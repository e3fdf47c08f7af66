#pragma once

#include "VokamiCore/Tasten/HotkeyAktion.h"
#include "VokamiCore/Tasten/HotkeyRegel.h"

#include <QList>
#include <QObject>

#include <memory>
#include <vector>

class EigeneEingabe;

// The session-wide keyboard watch behind the global hotkeys. It runs on a thread of its
// own, keeps an immutable snapshot of the hotkey rules (one per manager, in manager
// order), classifies every key event there and reports what the managers are to do on
// the main thread, in manager order and in event order.
//
// Keys that a rule claims are swallowed; modifier keys are only observed. Key repeats
// never arrive. Our own synthetic input (see EigeneEingabe) is ignored; a key pressed
// while a hold-to-talk modifier is held makes that modifier a combination's
// (HotkeyKlassifikator::klassifiziereAlle).
//
// All members are called on the main thread; setters take effect for the next event.
class Tastenlauscher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Tastenlauscher() override = default;

    // Starts watching. False when the session offers no global hotkeys (Wayland, no X
    // server, no XInput 2.2); the reason is logged once and the program goes on.
    virtual bool starte() = 0;

    // Replaces the snapshot of rules (index = manager index in HotkeyAktion).
    virtual void setzeRegeln(std::vector<HotkeyRegel> regeln) = 0;
    // The setting lockPerTaste decides whether the lock rule claims anything.
    virtual void setzeLockPerTaste(bool an) = 0;

    // Each of these silences every hotkey while set: nothing is swallowed and no manager
    // hears of a key. Setting the same value again changes nothing.
    virtual void setzeAn(bool an) = 0; // off while the settings window records a hotkey
    virtual void setzeGameMode(bool an) = 0;
    virtual void setzeBildschirmGesperrt(bool gesperrt) = 0;

signals:
    // One key event's actions, in manager order.
    void ausgeloest(const QList<HotkeyAktion>& aktionen);
    // Escape was pressed (observed, never swallowed); also while hotkeys are silenced,
    // except under a locked screen and for our own synthetic input.
    void escapeGedrueckt();
};

// The X11 listener (own Display*, XInput 2); under Wayland one that only logs.
std::unique_ptr<Tastenlauscher> erzeugeTastenlauscher(EigeneEingabe& eigeneEingabe,
                                                      QObject* parent = nullptr);
