#pragma once

#include <QObject>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class Fensterlage;
class QTimer;

// Notices when the front application shows a full-screen window (a game, video or
// presentation) and reports the change, so the hotkeys stay out of its way. Full screen is
// the window manager's full-screen state; only where the window manager gives no word on it
// does a window as large as a screen count (a maximised window is not full screen). Checks
// when the window system reports a change of the front window, and every 3 s only while it
// cannot report every change. Main thread only.
class GameModeMonitor : public QObject {
    Q_OBJECT
public:
    using Bildschirme = std::function<std::vector<QSize>()>;

    static constexpr int intervallMs = 3000;

    // bildschirme: physical sizes of all screens; by default Qt's screens.
    explicit GameModeMonitor(std::unique_ptr<Fensterlage> fensterlage,
                             Bildschirme bildschirme = &qtBildschirme, QObject* parent = nullptr);
    ~GameModeMonitor() override;

    void starte();
    void pruefe();
    void stoppe();
    bool aktiv() const { return aktiv_; }
    // Whether the 3 s look runs.
    bool schautRegelmaessig() const;

    // Called with the new state on every change.
    std::function<void(bool)> onChange;

    // The size rule, without the window manager's word: a window counts as full-screen
    // when its width is within 4 and its height within 6 pixels of some screen's size.
    // Positions do not matter.
    static bool istVollbild(const std::vector<QSize>& fenster,
                            const std::vector<QSize>& bildschirme);
    static std::vector<QSize> qtBildschirme();

private:
    bool istVollbildAktiv();

    std::unique_ptr<Fensterlage> fensterlage_;
    Bildschirme bildschirme_;
    bool aktiv_ = false;
    QTimer* timer_ = nullptr;
};
