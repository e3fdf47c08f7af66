#pragma once

#include "Vokami/Overlays/Live/LiveBoxModel.h"
#include "Vokami/Overlays/Live/WortBand.h"

#include <QList>

// What the word band remembers between frames so its words can enter, leave and move
// smoothly: per word identity, when it entered, where it stands and where it is going,
// and the text it changed from. Fed with the band's words at every model change; a frame
// asks for the entries at its own time.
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
        double xVon = 0, xZiel = 0;
        double xSeit = -1e300;
        bool geht = false;
        double gehtSeit = 0;
    };
    double x(const Wort& w, double jetzt) const;

    double breite_;
    double groesse_;
    QList<Wort> woerter_;
};
