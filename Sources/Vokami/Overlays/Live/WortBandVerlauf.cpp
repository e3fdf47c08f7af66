/*
 * Turns successive snapshots of the band's words into timed transitions. aktualisiere() matches
 * words by id, notes the time of whatever changed and keeps departed words in the row until their
 * fade ends. eintraege() then works out widths, shares and fades for the asked time without
 * changing the state. Finished words leave the list only at the next aktualisiere(), so
 * eintraege() skips them itself. All times passed in have to come from the same clock.
 */
#include "Vokami/Overlays/Live/WortBandVerlauf.h"

#include "Vokami/Malen/Kurven.h"

#include <algorithm>

namespace {
// Entry of a new word, and the row's layout when words come, go or change.
const Kurven::Feder eintritt{0.5, 0.78};
const Kurven::Feder layout{0.52, 0.88};
} // namespace

WortBandVerlauf::WortBandVerlauf(double breite, double groesse)
    : breite_(breite)
    , groesse_(groesse) {}

void WortBandVerlauf::leere() {
    woerter_.clear();
}

double WortBandVerlauf::breite(const Wort& w, double jetzt) {
    const double s = jetzt - w.breiteSeit;
    // A time before the start, or NaN, gives the target width, and so does a finished spring, so a
    // resting word has exactly its target.
    if (!(s >= 0) || s >= layout.dauer()) return w.breiteZiel;
    return w.breiteVon + (w.breiteZiel - w.breiteVon) * layout.wert(s);
}

double WortBandVerlauf::anteil(const Wort& w, double jetzt) {
    if (w.geht) {
        const double s = (jetzt - w.gehtSeit) / ausblendDauer;
        // The fade starts from the share the word had on leaving: from 0.8 it is down to 0.4 when
        // the eased curve reaches 0.5.
        return s >= 1 ? 0.0 : w.anteilBeimGehen * (1 - Kurven::easeOut(s));
    }
    const double s = jetzt - w.eintrittSeit;
    return s >= layout.dauer() ? 1.0 : layout.wert(s);
}

void WortBandVerlauf::aktualisiere(const QList<LiveBoxModel::Wort>& tail, double jetzt) {
    // Only what the band can show is kept: a huge word costs no more than the band.
    QList<Wort> neu;
    for (const auto& wort : tail) {
        const QString text = WortBand::sichtbar(wort.text, breite_, groesse_);
        const double ziel = WortBand::wortBreite(text, breite_, groesse_);
        // Words on their way out are not matched, so an id that returns during its fade enters as
        // a new word while the old entry fades on.
        auto alt = std::find_if(woerter_.begin(), woerter_.end(),
                                [&](const Wort& w) { return w.id == wort.id && !w.geht; });
        Wort w;
        if (alt != woerter_.end()) {
            w = *alt;
            if (w.text != text) {
                w.alterText = w.text;
                w.textSeit = jetzt;
                w.text = text;
            }
            if (w.breiteZiel != ziel) {
                // The width reached so far becomes the new start. It has to be read before target
                // and time are overwritten, or a change during a move would make the row jump.
                w.breiteVon = breite(w, jetzt);
                w.breiteZiel = ziel;
                w.breiteSeit = jetzt;
            }
        } else {
            w.id = wort.id;
            w.text = text;
            w.eintrittSeit = jetzt;
            w.breiteVon = w.breiteZiel = ziel;
        }
        // neu does not hold this word yet: of three words the first gets 2 and the newest 0.
        w.stufe = int(tail.size() - 1 - neu.size());
        neu.append(w);
    }
    // Words that left fade out and give up their place where they stood in the row; those
    // still fading stay until done.
    QList<Wort> reihe;
    qsizetype naechstes = 0;
    // With A B C in the old row and B D as the new words, A starts leaving, B is taken from neu, C
    // starts leaving and D follows after the loop, which gives A B C D.
    for (const Wort& w : std::as_const(woerter_)) {
        const auto bleibt = std::find_if(neu.cbegin(), neu.cend(),
                                         [&](const Wort& v) { return v.id == w.id && !w.geht; });
        if (!w.geht && bleibt != neu.cend()) {
            const qsizetype bis = bleibt - neu.cbegin();
            // New words that stand before the surviving one go in first, which keeps the order of
            // neu. naechstes only moves forward, so no word is placed twice.
            for (; naechstes <= bis; ++naechstes)
                reihe.append(neu[naechstes]);
            continue;
        }
        if (w.geht) {
            if (jetzt - w.gehtSeit < ausblendDauer) reihe.append(w);
            continue;
        }
        Wort weg = w;
        // The width is frozen where it stands, so from here on only the share shrinks the word's
        // place.
        weg.breiteVon = weg.breiteZiel = breite(w, jetzt);
        weg.breiteSeit = -1e300;
        weg.anteilBeimGehen = anteil(w, jetzt);
        weg.geht = true;
        weg.gehtSeit = jetzt;
        reihe.append(weg);
    }
    for (; naechstes < neu.size(); ++naechstes)
        reihe.append(neu[naechstes]);
    woerter_ = std::move(reihe);
}

QList<WortBandEintrag> WortBandVerlauf::eintraege(double jetzt) const {
    QList<WortBandEintrag> liste;
    for (const Wort& w : woerter_) {
        WortBandEintrag e;
        e.id = w.id;
        e.text = w.text;
        e.stufe = w.stufe;
        e.breite = breite(w, jetzt);
        e.anteil = anteil(w, jetzt);
        const double seitEintritt = jetzt - w.eintrittSeit;
        e.eintritt = seitEintritt >= eintritt.dauer() ? 1.0 : eintritt.wert(seitEintritt);
        const double seitWechsel = jetzt - w.textSeit;
        if (seitWechsel >= 0 && seitWechsel < wechselDauer) {
            e.alterText = w.alterText;
            e.textMisch = Kurven::easeInOut(seitWechsel / wechselDauer);
        }
        if (w.geht) {
            const double s = (jetzt - w.gehtSeit) / ausblendDauer;
            if (s >= 1) continue;
            e.deckkraft = 1 - Kurven::easeOut(s);
        }
        liste.append(e);
    }
    return liste;
}

bool WortBandVerlauf::bewegtSich(double jetzt) const {
    for (const Wort& w : woerter_) {
        if (w.geht && jetzt - w.gehtSeit < ausblendDauer) return true;
        // Entry effect and share run from the same start time, so the longer of the two springs
        // decides.
        if (jetzt - w.eintrittSeit < std::max(eintritt.dauer(), layout.dauer())) return true;
        if (jetzt - w.breiteSeit < layout.dauer()) return true;
        if (jetzt - w.textSeit < wechselDauer) return true;
    }
    return false;
}
