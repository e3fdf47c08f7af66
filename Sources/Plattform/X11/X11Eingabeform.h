#pragma once

#include "Plattform/Eingabeform.h"

// The input shape on the application's own X connection (Qt's), so it is ordered with the
// window's other requests. Without an X connection it does nothing.
class X11Eingabeform final : public Eingabeform {
public:
    void setze(quint64 fenster, const QRegion& bereich) override;
};
