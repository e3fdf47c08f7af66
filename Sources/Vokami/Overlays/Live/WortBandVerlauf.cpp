#include "Vokami/Overlays/Live/WortBandVerlauf.h"

#include "Vokami/Malen/Kurven.h"

namespace {
// Entry of a new word, and the row's layout when words change.
const Kurven::Feder eintritt{0.5, 0.78};
const Kurven::Feder layout{0.52, 0.88};
} // namespace

WortBandVerlauf::WortBandVerlauf(double breite, double groesse)
    : breite_(breite)
    , groesse_(groesse) {}

void WortBandVerlauf::leere() {
    woerter_.clear();
}

double WortBandVerlauf::x(const Wort& w, double jetzt) const {
    const double s = jetzt - w.xSeit;
    if (!(s >= 0) || s >= layout.dauer()) return w.xZiel;
    return w.xVon + (w.xZiel - w.xVon) * layout.wert(s);
}

void WortBandVerlauf::aktualisiere(const QList<LiveBoxModel::Wort>& tail, double jetzt) {
    // Only what the band can show is kept: a huge word costs no more than the band.
    QStringList texte;
    for (const auto& w : tail)
        texte.append(WortBand::sichtbar(w.text, breite_, groesse_));
    const QList<double> ziele = WortBand::positionen(texte, breite_, groesse_);

    QList<Wort> neu;
    const qsizetype n = tail.size();
    for (qsizetype k = 0; k < n; ++k) {
        const auto& wort = tail[k];
        const QString& text = texte[k];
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
            if (w.xZiel != ziele[k]) {
                w.xVon = x(w, jetzt);
                w.xZiel = ziele[k];
                w.xSeit = jetzt;
            }
        } else {
            w.id = wort.id;
            w.text = text;
            w.eintrittSeit = jetzt;
            w.xVon = w.xZiel = ziele[k];
        }
        w.stufe = int(n - 1 - k);
        neu.append(w);
    }
    // Words that left fade out where they stand; those still fading stay until done.
    for (const Wort& w : std::as_const(woerter_)) {
        const bool bleibt =
            std::any_of(neu.cbegin(), neu.cend(), [&](const Wort& v) { return v.id == w.id; });
        if (bleibt) continue;
        if (w.geht) {
            if (jetzt - w.gehtSeit < ausblendDauer) neu.append(w);
            continue;
        }
        Wort weg = w;
        weg.xVon = weg.xZiel = x(w, jetzt);
        weg.xSeit = -1e300;
        weg.geht = true;
        weg.gehtSeit = jetzt;
        neu.append(weg);
    }
    woerter_ = std::move(neu);
}

QList<WortBandEintrag> WortBandVerlauf::eintraege(double jetzt) const {
    QList<WortBandEintrag> liste;
    for (const Wort& w : woerter_) {
        WortBandEintrag e;
        e.id = w.id;
        e.text = w.text;
        e.stufe = w.stufe;
        e.x = x(w, jetzt);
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
        if (jetzt - w.eintrittSeit < eintritt.dauer()) return true;
        if (jetzt - w.xSeit < layout.dauer()) return true;
        if (jetzt - w.textSeit < wechselDauer) return true;
    }
    return false;
}
