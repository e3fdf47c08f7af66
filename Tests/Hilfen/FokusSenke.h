#pragma once

#include <QLineEdit>
#include <QRect>
#include <QWidget>

#include <memory>

// An ordinary window with a text field that should keep the focus while overlays and
// panels come and go; it counts the clicks that reach it.
class FokusSenke : public QWidget {
public:
    FokusSenke();
    QLineEdit* feld;
    int klicks = 0;

protected:
    void mousePressEvent(QMouseEvent*) override;
};

// What the X server says of a window, asked over a connection of its own.
struct XFenster {
    bool gefunden = false;
    bool sichtbar = false;
    bool ohneFensterManager = false;
    QRect geometrie; // in root coordinates
};
XFenster frageX(WId id);
// The window that has the X input focus.
WId xFokus();
// Qt and the X server agree that the sink's field has the focus.
bool hatFokus(FokusSenke& s);
// Shows a new sink, gives it the focus and waits until it has it.
FokusSenke& zeigeSenke(std::unique_ptr<FokusSenke>& senke);
