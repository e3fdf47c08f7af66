#pragma once

#include <QRegion>

#include <chrono>
#include <vector>

struct _XDisplay;

// Lays a part of the screen bare of this program's own floating windows (the
// override-redirect ones: panels, HUD, pill, toasts, the history window) for as long as it
// lives, so a screen grab shows what the user sees of the other programs. The constructor
// unmaps those that overlap the part and returns once the X server has unmapped them and
// whatever lay beneath has drawn the uncovered area again (damage the X server reports
// after the unmap covers it: the other program's repaint, or a compositor's); a backstop
// ends the wait for a program that does not repaint. The destructor maps them again; Qt
// keeps their state, as for any unmap it did not ask for. Main thread, X11 only; elsewhere
// it does nothing.
class X11Freilegung {
public:
    // ziel: the window to be grabbed, 0 for the whole screen. Nothing is hidden when ziel is
    // one of our own windows (it could not repaint while we wait).
    explicit X11Freilegung(unsigned long ziel,
                           std::chrono::milliseconds frist = std::chrono::milliseconds(1500));
    ~X11Freilegung();
    X11Freilegung(const X11Freilegung&) = delete;
    X11Freilegung& operator=(const X11Freilegung&) = delete;

    // How many of our windows were hidden; whether the area beneath was drawn in time.
    int verborgen() const { return int(verborgen_.size()); }
    bool neuGezeichnet() const { return neuGezeichnet_; }

private:
    void warteAufNeuzeichnen(QRegion offen, std::chrono::milliseconds frist);

    _XDisplay* d_ = nullptr;
    std::vector<unsigned long> verborgen_;
    bool neuGezeichnet_ = true;
};
