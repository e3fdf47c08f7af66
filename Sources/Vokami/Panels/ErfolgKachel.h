#pragma once

#include "VokamiCore/Statistik/Erfolg.h"

#include <QColor>
#include <QRectF>
#include <QSet>
#include <QString>

class QPainter;

// One tile of the achievements window (104 points high): the picture, the name and one
// status line — a progress bar with current/threshold while an ordinary achievement is
// open, the threshold with its unit once reached, a hint for the special ones (the
// vocabulary achievement shows a bar fed by the learned-word count while open). Reached
// tiles are gold and their picture glows, pulsing with puls (0 … 1).
namespace ErfolgKachel {

constexpr double hoehe = 104;

// The gold of reached achievements, shared with the window's header.
QColor gold();

// What the tiles are judged on.
struct Stand {
    StatistikRoh roh;
    QSet<QString> spezial; // ids of reached special achievements
    qint64 vokGelernt = 0; // "statVokGelernt"

    bool operator==(const Stand&) const = default;
};

bool erreicht(const Erfolg& e, const Stand& s);
// Grouped digits of the user's locale.
QString zahl(qint64 n);
// "a/b", both grouped.
QString zahlText(qint64 a, qint64 b);
QString schwelleText(const Erfolg& e);
QString spezialHinweis(const Erfolg& e);

enum class Zeile { balken, schwelle, hinweis };
struct Status {
    Zeile zeile = Zeile::hinweis;
    double fortschritt = 0; // the bar's fill, clamped to 0 … 1 (NaN: 0)
    qint64 aktuell = 0;
};
Status status(const Erfolg& e, const Stand& s);

void male(QPainter& p, const QRectF& feld, const Erfolg& e, const Stand& s, const QColor& akzent,
          double puls);

} // namespace ErfolgKachel
