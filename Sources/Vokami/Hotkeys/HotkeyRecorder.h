#pragma once

#include "VokamiCore/Einstellungen/Hotkey.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <set>

class QKeyEvent;
class QWindow;

// Captures the next key or combination the user presses in the window that has the
// keyboard when the recording starts (the settings window) and makes a Hotkey of it: a
// combination (a key with shift, control, option or command held), a plain key that
// neither types nor edits text, or a modifier key pressed and released alone. A key that
// types or edits text alone (or with Shift alone) is refused and the recording goes on;
// Escape, or that window losing the keyboard, cancels. Keys are told apart by their native scan
// code, so left and right modifiers stay distinct; X11 reports no modifier changes, so releases are
// tracked from the key events. Main thread only.
class HotkeyRecorder : public QObject {
    Q_OBJECT
public:
    explicit HotkeyRecorder(QObject* parent = nullptr);
    ~HotkeyRecorder() override;

    // Exactly one of the two is called once per recording. A new request while one runs
    // cancels the older one first.
    // abgelehnt, when set, hears each typing or editing key refused meanwhile, named as the
    // interface shows keys.
    void nimmAuf(std::function<void(const Hotkey&)> fertig, std::function<void()> abgebrochen,
                 std::function<void(const QString&)> abgelehnt = {});
    bool nimmtAuf() const { return laeuft_; }
    // Ends a running recording as Escape does (abgebrochen is called); else nothing.
    void brichAb();
    // Focus went elsewhere: logged, since Qt reports it only after a short delay.
    void brichAbOhneTastatur();

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void taste(QKeyEvent& e, bool runter);
    void beende();
    bool gehoertZumFenster(QObject* ziel) const;
    void fokusGewechselt(QWindow* neu);

    bool laeuft_ = false;
    // The window whose keys are recorded; unbound while no window had the keyboard yet.
    QPointer<QWindow> fenster_;
    bool gebunden_ = false;
    QMetaObject::Connection fokus_;
    std::optional<qint64> letzteModifierTaste_;
    std::set<qint64> gehalten_;
    std::function<void(const Hotkey&)> fertig_;
    std::function<void()> abgebrochen_;
    std::function<void(const QString&)> abgelehnt_;
};
