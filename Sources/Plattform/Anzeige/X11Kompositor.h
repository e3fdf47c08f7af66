#pragma once

#include "Plattform/Anzeige/Kompositor.h"

// Asks the X server on every call (a compositor may start or stop at any time) whether the
// selection _NET_WM_CM_S<n> of Qt's default screen has an owner. False when Qt does not
// run on X11.
class X11Kompositor final : public Kompositor {
public:
    bool aktiv() const override;
};
