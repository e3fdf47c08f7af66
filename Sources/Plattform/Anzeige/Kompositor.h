#pragma once

#include <memory>

// Whether a compositing manager blends translucent windows with what lies beneath. Without
// one, overlays draw an opaque shape clipped to their pill or card instead.
class Kompositor {
public:
    virtual ~Kompositor() = default;
    virtual bool aktiv() const = 0;
};

// Linux: X11Kompositor (the owner of the _NET_WM_CM_S<screen> selection).
std::unique_ptr<Kompositor> erzeugeKompositor();
