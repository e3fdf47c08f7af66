#pragma once

#include <QRegion>

#include <memory>

// Where a window takes pointer input (its input shape): a click elsewhere in the window
// goes to whatever lies below it, whatever the window draws there. What the window shows
// is not clipped, so a translucent margin (a shadow) keeps its look but not the clicks.
class Eingabeform {
public:
    virtual ~Eingabeform() = default;
    // fenster: the native window; an empty region gives the whole window back its input.
    virtual void setze(quint64 fenster, const QRegion& bereich) = 0;
};

// Linux: X11Eingabeform (the SHAPE extension's input kind, set through XFixes).
std::unique_ptr<Eingabeform> erzeugeEingabeform();
