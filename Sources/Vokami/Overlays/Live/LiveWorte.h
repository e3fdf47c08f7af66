#pragma once

#include "Vokami/Overlays/Live/LiveBoxModel.h"
#include "Vokami/Overlays/Live/WortBandVerlauf.h"

// What the live box and the island take alike from the model for a frame: the newest
// words as a band that lets them enter and leave smoothly, whether there are any, the time,
// and the look chosen in the settings. A field both frames show is filled here once.
class LiveWorte {
public:
    // sichtbar: how many of the newest words the band holds.
    LiveWorte(const LiveBoxModel& model, double bandBreite, double schriftGroesse, int sichtbar);

    // Takes the model's newest words as of that time.
    void aktualisiere(double jetzt);
    // Forgets the band's words (a new show starts empty, without exit effects).
    void leere() { verlauf_.leere(); }
    void setzeDarstellung(bool aiAktiv, bool auroraAktiv);
    bool aiAktiv() const { return aiAktiv_; }
    bool auroraAktiv() const { return auroraAktiv_; }

    // Fills the frame's words, emptiness, time and look.
    template <class Bild> void fuelle(Bild& b, double jetzt) const {
        b.woerter = verlauf_.eintraege(jetzt);
        b.leer = model_.woerter().isEmpty();
        b.zeit = jetzt;
        b.aiAktiv = aiAktiv_;
        b.auroraAktiv = auroraAktiv_;
    }

private:
    const LiveBoxModel& model_;
    int sichtbar_;
    bool aiAktiv_ = true;
    bool auroraAktiv_ = true;
    WortBandVerlauf verlauf_;
};
