#pragma once

#include "Vokami/Overlays/Live/LiveBoxModel.h"
#include "Vokami/Overlays/Live/WortBand.h"

#include <QList>

// What the word band remembers between frames so its words can enter, leave and move
// smoothly: per word identity, when it entered or left, how wide its place is and is
// going to be, and the text it changed from. Where words stand is never kept: every
// frame lays the row out from these (WortBand::lage). Fed with the band's words at every
// model change; a frame asks for the entries at its own time.
class WortBandVerlauf {
public:
    explicit WortBandVerlauf(double breite = 430, double groesse = 20);

    // The band's words (oldest first) as of time jetzt.
    void aktualisiere(const QList<LiveBoxModel::Wort>& tail, double jetzt);
    // Forgets every word (a new show starts empty, without exit effects).
    void leere();

    QList<WortBandEintrag> eintraege(double jetzt) const;
    // Whether any entry, exit, move or text change is still running at that time.
    bool bewegtSich(double jetzt) const;

    static constexpr double ausblendDauer = 0.25;
    static constexpr double wechselDauer = 0.3;

private:
    struct Wort {
        qint64 id = 0;
        QString text;
        QString alterText;
        double textSeit = -1e300;
        int stufe = 0;
        double eintrittSeit = -1e300;
        double breiteVon = 0, breiteZiel = 0;
        double breiteSeit = -1e300;
        bool geht = false;
        double gehtSeit = 0;
        double anteilBeimGehen = 1;
    };
    static double breite(const Wort& w, double jetzt);
    static double anteil(const Wort& w, double jetzt);

    double breite_;
    double groesse_;
    QList<Wort> woerter_;
};
