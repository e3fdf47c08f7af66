#pragma once

#include "Plattform/Eingabeform.h"
#include "Vokami/Malen/Fensterblende.h"

#include <QWidget>

#include <functional>
#include <memory>

// The window of a floating panel (history, achievements, cheat sheet): frameless, above
// other windows, outside the window manager, so it shows on every workspace and never
// takes the focus when shown; a text field in it gets the keyboard only when the user
// clicks into it (the view asks for it). With a compositor it is translucent and fades,
// and only its card takes clicks: those on the shadow around it reach the window below;
// without one it is clipped to its card and appears and disappears at once.
class SchwebePanel : public QWidget {
    Q_OBJECT
public:
    // Takes the hosted view, which fills the panel (its size is the panel's).
    explicit SchwebePanel(QWidget* inhalt, std::unique_ptr<Eingabeform> eingabe = {});
    ~SchwebePanel() override;

    QWidget* inhalt() const { return inhalt_; }
    // The card (window coordinates, rounded by radius) takes the clicks; opaque: the window
    // is also clipped to it, else it stays translucent around the card.
    void setzeKarte(const QRectF& karte, double radius, bool opak);
    // Opacity to ziel over ms (at once when ms is 0); fertig runs only when this fade
    // completes, not when a newer one replaces it.
    void blende(double ziel, int ms, std::function<void()> fertig = {});

private:
    QWidget* inhalt_;
    std::unique_ptr<Eingabeform> eingabe_;
    Fensterblende blende_{*this};
};
