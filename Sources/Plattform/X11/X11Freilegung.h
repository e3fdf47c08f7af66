#pragma once

#include <QRect>
#include <QRegion>

#include <chrono>
#include <vector>

struct _XDisplay;

// Lays a part of the screen bare of this program's own floating windows (the
// override-redirect ones: panels, HUD, pill, toasts, the history window) for as long as it
// lives, so a screen grab shows what the user sees of the other programs. The constructor
// unmaps those of `eigene` that overlap the part and returns once the X server has
// unmapped them and whatever lay beneath has drawn the uncovered area again (damage the X
// server reports after the unmap covers it: the other program's repaint, or a
// compositor's), or once `frist` has passed: a program that does not repaint (a stopped
// one) is not waited for further, and the log says so. The destructor maps them again; Qt
// keeps their state, as for any unmap it did not ask for. All of it on a connection of its
// own, on the thread that made it: never the main thread, which keeps drawing meanwhile.
class X11Freilegung {
public:
    static constexpr std::chrono::milliseconds standardFrist{200};

    // eigene: our top-level windows that showed when the picture was asked for; bereich:
    // the part in root coordinates.
    X11Freilegung(const std::vector<unsigned long>& eigene, const QRect& bereich,
                  std::chrono::milliseconds frist = standardFrist);
    ~X11Freilegung();
    X11Freilegung(const X11Freilegung&) = delete;
    X11Freilegung& operator=(const X11Freilegung&) = delete;

    // How many of our windows were hidden; whether the area beneath was drawn in time.
    int verborgen() const { return int(verborgen_.size()); }
    bool neuGezeichnet() const { return neuGezeichnet_; }
    // Where this program's floating windows that are not among `eigene` (shown after the
    // picture was asked for: a recording's HUD and live display) cover the part now.
    QRegion spaeterGezeigte(const std::vector<unsigned long>& eigene) const;

private:
    void warteAufNeuzeichnen(QRegion offen, std::chrono::milliseconds frist);

    _XDisplay* d_ = nullptr;
    QRect bereich_;
    std::vector<unsigned long> verborgen_;
    bool neuGezeichnet_ = true;
};
