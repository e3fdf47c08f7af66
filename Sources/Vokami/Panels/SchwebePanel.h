#pragma once

#include "Vokami/Malen/Fensterblende.h"

#include <QWidget>

#include <functional>

// The window of a floating panel (history, achievements, cheat sheet): frameless, above
// other windows, outside the window manager, so it shows on every workspace and never
// takes the focus when shown; a text field in it gets the keyboard only when the user
// clicks into it (the view asks for it). With a compositor it is translucent and fades;
// without one it is clipped to its card and appears and disappears at once.
class SchwebePanel : public QWidget {
    Q_OBJECT
public:
    // Takes the hosted view, which fills the panel (its size is the panel's).
    explicit SchwebePanel(QWidget* inhalt);
    ~SchwebePanel() override;

    QWidget* inhalt() const { return inhalt_; }
    // Draw opaque and clip to karte (window coordinates), or translucent when empty.
    void setzeOpak(const QRectF& karte, double radius);
    // Opacity to ziel over ms (at once when ms is 0); fertig runs only when this fade
    // completes, not when a newer one replaces it.
    void blende(double ziel, int ms, std::function<void()> fertig = {});

private:
    QWidget* inhalt_;
    Fensterblende blende_{*this};
};
