#pragma once

#include "VokamiCore/Einstellungen/Hotkey.h"

#include <QObject>

#include <functional>
#include <optional>
#include <set>

class QKeyEvent;

// Captures the next key or combination the user presses in this application (the
// settings window) and makes a Hotkey of it: a combination (a key with shift, control,
// option or command held), a plain key, or a modifier key pressed and released alone.
// Escape cancels. Keys are told apart by their native scan code, so left and right
// modifiers stay distinct; X11 reports no modifier changes, so releases are tracked from
// the key events. Main thread only.
class HotkeyRecorder : public QObject {
    Q_OBJECT
public:
    explicit HotkeyRecorder(QObject* parent = nullptr);
    ~HotkeyRecorder() override;

    // Exactly one of the two is called once per recording. A new request while one runs
    // cancels the older one first.
    void nimmAuf(std::function<void(const Hotkey&)> fertig, std::function<void()> abgebrochen);
    bool nimmtAuf() const { return laeuft_; }
    // Ends a running recording as Escape does (abgebrochen is called); else nothing.
    void brichAb();

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void taste(QKeyEvent& e, bool runter);
    void beende();

    bool laeuft_ = false;
    std::optional<qint64> letzteModifierTaste_;
    std::set<qint64> gehalten_;
    std::function<void(const Hotkey&)> fertig_;
    std::function<void()> abgebrochen_;
};
