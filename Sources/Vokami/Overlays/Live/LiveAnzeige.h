#pragma once

#include <QString>

// A live transcript display as the rest of the system sees it. One is made for every
// recording (LiveAnzeigeFabrik) and held by the recording session. Main thread only;
// nothing here fails.
class LiveAnzeige {
public:
    virtual ~LiveAnzeige() = default;
    // Show with a fade-in.
    virtual void zeige() = 0;
    // The whole transcript so far (not a delta), or a status line.
    virtual void aktualisiere(const QString& text) = 0;
    // One raw audio level, nominally 0…1.
    virtual void pegel(double wert) = 0;
    // Hide with a fade-out; may be shown again later. Harmless when never shown.
    virtual void verstecke() = 0;
};
