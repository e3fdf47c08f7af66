/*
 * Lays out words and keeps the results for reuse: von() looks a text up in the store for its size
 * and calls setze() only on a miss, and male() draws the kept glyph runs. The stores are per
 * thread, so looking one up needs no lock.
 */
#include "Vokami/Overlays/Live/WortSatz.h"

#include "Vokami/Malen/Schrift.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <vector>

namespace {

struct SatzVorrat {
    double groesse = 0;
    QFont schrift;
    QHash<QString, WortSatz> saetze;
};

// Sizes in use at once are few; words are many but repeat from frame to frame.
SatzVorrat& satzVorrat(double groesse) {
    thread_local std::vector<SatzVorrat> alle;
    for (SatzVorrat& v : alle)
        if (v.groesse == groesse) return v;
    // A fifth size pushes out the store created first. This moves the others, so a reference to a
    // store must not be kept across a call with another size.
    if (alle.size() >= 4) alle.erase(alle.begin());
    alle.push_back({groesse, Schrift::system(groesse, Schrift::Gewicht::mittel), {}});
    return alle.back();
}

WortSatz setze(const QString& text, const QFont& f) {
    WortSatz s;
    const QFontMetricsF fm(f);
    s.ascent = fm.ascent();
    s.masse = {fm.horizontalAdvance(text), fm.height()};
    QTextLayout layout(text, f);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine zeile = layout.createLine();
    layout.endLayout();
    if (!zeile.isValid()) return s;
    s.zeilenAscent = zeile.ascent();
    s.laeufe = zeile.glyphRuns();
    // Puts the baseline at the font's ascent: with 19 against a line ascent of 17 the glyphs move
    // down by 2. male() shifts the same way, so grenze matches what is drawn.
    const QPointF versatz(0, s.ascent - s.zeilenAscent);
    for (const QGlyphRun& lauf : std::as_const(s.laeufe))
        s.grenze |= lauf.boundingRect().translated(versatz);
    return s;
}

} // namespace

QFont WortSatz::schrift(double groesse) {
    return satzVorrat(groesse).schrift;
}

WortSatz WortSatz::von(const QString& text, double groesse) {
    SatzVorrat& v = satzVorrat(groesse);
    if (const auto it = v.saetze.constFind(text); it != v.saetze.cend()) return *it;
    // Emptying the whole store is harmless to callers, since von() returns copies.
    if (v.saetze.size() >= 512) v.saetze.clear();
    return *v.saetze.insert(text, setze(text, v.schrift));
}

void WortSatz::male(QPainter& p, QPointF obenLinks) const {
    const QPointF ort = obenLinks + QPointF(0, ascent - zeilenAscent);
    for (const QGlyphRun& lauf : laeufe)
        p.drawGlyphRun(ort, lauf);
}
