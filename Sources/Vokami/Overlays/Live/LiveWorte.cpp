/*
 * Feeds the band's history with the tail of the model's word list and stores the look switches
 * that fuelle() copies into frames.
 */
#include "Vokami/Overlays/Live/LiveWorte.h"

#include <algorithm>

LiveWorte::LiveWorte(const LiveBoxModel& model, double bandBreite, double schriftGroesse,
                     int sichtbar)
    : model_(model)
    , sichtbar_(sichtbar)
    , verlauf_(bandBreite, schriftGroesse) {}

void LiveWorte::aktualisiere(double jetzt) {
    const auto& w = model_.woerter();
    const qsizetype n = std::min<qsizetype>(w.size(), sichtbar_);
    // With 20 words and room for 16, this passes on words 5 to 20.
    verlauf_.aktualisiere(w.mid(w.size() - n), jetzt);
}

void LiveWorte::setzeDarstellung(bool aiAktiv, bool auroraAktiv) {
    aiAktiv_ = aiAktiv;
    auroraAktiv_ = auroraAktiv;
}
