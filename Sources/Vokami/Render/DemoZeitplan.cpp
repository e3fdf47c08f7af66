/*
 * Turns a frame number into a scene and a position l within it, and l into what that scene shows.
 * stelle divides the progress up by the boundaries; the other functions hold no state either, so
 * frames can be asked for in any order. The eased ramps are built on smoothstep, whose result
 * stays between 0 and 1.
 */
#include "Vokami/Render/DemoZeitplan.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace DemoZeitplan {

std::optional<Stelle> stelle(qint64 frame, qint64 total, const QList<double>& grenzen) {
    if (grenzen.size() < 6) return std::nullopt;
    // A total of 0 gives NaN or an infinity, which no interval holds.
    const double p = double(frame) / double(total);
    for (int i = 0; i < 5; ++i) {
        const double von = grenzen[i];
        const double bis = grenzen[i + 1];
        // NaN fails both comparisons.
        if (von <= p && p < bis) return Stelle{i, (p - von) / (bis - von)};
    }
    return std::nullopt;
}

double smoothstep(double a, double b, double x) {
    if (x <= a) return 0;
    if (x >= b) return 1;
    const double t = (x - a) / (b - a);
    return t * t * (3 - 2 * t);
}

double deckkraft(double l) {
    // Linear in, smooth out: 0.5 at l = 0.05 and again at l = 0.95.
    return std::min(l / 0.1, 1.0) * (1 - smoothstep(0.9, 1.0, l));
}

qsizetype gezeigteWoerter(double l, qsizetype anzahl) {
    // All words are out at l = 0.55; the 0.001 keeps a product that rounds to just under a whole
    // number from losing a word.
    const double c = std::floor(std::min(l / 0.55, 1.0) * double(anzahl) + 0.001);
    if (!(c > 0)) return 0;
    return std::min<qsizetype>(anzahl, qsizetype(c));
}

bool fertig(double l) {
    return l > 0.66;
}

double satzDeckkraft(double l) {
    return fertig(l) ? smoothstep(0.66, 0.8, l) : 0;
}

double plakatDeckkraft(double l) {
    return fertig(l) ? smoothstep(0.72, 0.85, l) : 0;
}

qsizetype gezeigteSchritte(double l, qsizetype anzahl) {
    // The first step is ticked near l = 0.26, then one more each tenth: l = 0.5 gives trunc(3.4) =
    // 3.
    const double c = std::trunc((l - 0.16) / 0.1);
    if (!(c >= 0)) return 0;
    return std::min<qsizetype>(anzahl, qsizetype(std::min(c, 1e9)));
}

double antwortAnteil(double l) {
    return smoothstep(0.58, 0.92, l);
}

qsizetype zeichenZahl(const QString& text) {
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    while (f.toNextBoundary() > 0)
        ++n;
    return n;
}

QString zeichenAnfang(const QString& text, qsizetype zeichen) {
    if (zeichen <= 0) return {};
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    qsizetype ende = 0;
    while (n < zeichen) {
        const qsizetype pos = f.toNextBoundary();
        // A text with fewer characters than asked for comes back whole.
        if (pos < 0) break;
        ende = pos;
        ++n;
    }
    return text.left(ende);
}

QString getippt(const QString& antwort, double l) {
    const qsizetype gesamt = zeichenZahl(antwort);
    // Rounding down holds the last character back until the share reaches 1 at l = 0.92.
    const auto m = qsizetype(std::floor(antwortAnteil(l) * double(gesamt)));
    return zeichenAnfang(antwort, m);
}

bool glueht(double l) {
    return antwortAnteil(l) < 1;
}

bool verbunden(double l) {
    return l > 0.5;
}

double werkzeugDeckkraft(double l) {
    return smoothstep(0.5, 0.7, l);
}

} // namespace DemoZeitplan
