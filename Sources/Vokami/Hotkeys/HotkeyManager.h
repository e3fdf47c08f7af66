#pragma once

#include "VokamiCore/Einstellungen/Hotkey.h"
#include "VokamiCore/Tasten/HotkeyAktion.h"
#include "VokamiCore/Tasten/HotkeyRegel.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class Planer;
class Speicher;

// The state machine of one hotkey: turns the key listener's actions into recording
// commands (start, stop, hands-free lock, or a single trigger). A combination toggles; a
// single modifier key and a plain key are held to talk, with a start delay, and a second
// press within 0.35 s of a short tap's release starts a locked recording.
//
//   state    press                       start item runs   release
//   Idle     Locked (double tap) | Pending     —           Idle
//   Pending  Pending                     Running          Idle, letzterTap = now
//   Running  Running                           —           Idle (beiStop)
//   Locked   Idle (beiStop)                    —           Locked
//
// A modifier key that turns out to be part of a combination (another key went down while
// it was held) was never a press of its own: andereTaste withdraws a pending start (and
// the tap), fremderHotkey (another hotkey's combination) also discards a recording that
// press started (beiVerwerfen), since nobody asked for it.
//
// Main thread only. Settings (lockPerTaste, startVerzoegerungAktiv, startVerzoegerungMs)
// are read afresh when they are needed.
class HotkeyManager : public QObject {
    Q_OBJECT
public:
    using Konfig = std::function<Hotkey()>;
    using Uhr = std::function<qint64()>; // monotonic milliseconds

    static constexpr qint64 doppelTippFensterMs = 350;

    HotkeyManager(Konfig konfig, std::shared_ptr<Speicher> speicher, Planer& planer, Uhr uhr = {},
                  QObject* parent = nullptr);

    // Reloads the hotkey from the configuration source; the key listener follows.
    void ladeKonfig();
    const Hotkey& hotkey() const { return hotkey_; }
    // What the key listener needs of this manager.
    HotkeyRegel regel() const;

    void fuehreAus(HotkeyAktion::Art aktion);
    void tasteRunter();
    void loslassen();
    void toggle();
    void beende();
    // The held key is a combination's modifier; fremd: the combination is another hotkey.
    void istKombination(bool fremd);

    bool aufnahmeLaeuft() const { return aufnahmeLaeuft_; }
    bool gesperrt() const { return gesperrt_; }
    bool startAusstehend() const { return startArbeit_.has_value(); }

    // Set by the owner after construction; callbacks that are not set are skipped.
    std::function<void()> beiStart;
    std::function<void()> beiStop;
    std::function<void()> beiLock;
    std::function<void()> beiAusloesen;
    std::function<void()> beiVerwerfen; // a recording nobody asked for ends unheard
    bool nurAusloesen = false;          // the raw-text hotkey
    bool nurToggle = false;             // the hands-free lock hotkey

signals:
    void konfigGeladen();

private:
    void rufe(const std::function<void()>& f) const {
        if (f) f();
    }

    Konfig konfig_;
    std::shared_ptr<Speicher> speicher_;
    Planer& planer_;
    Uhr uhr_;

    Hotkey hotkey_ = Hotkey::diktatStandard();
    bool aufnahmeLaeuft_ = false;
    bool gesperrt_ = false;
    std::optional<quint64> startArbeit_; // the pending start item's ticket
    quint64 naechsteArbeit_ = 0;
    std::optional<qint64> letzterTap_;
};
