#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// One word of the band as a frame draws it: where it stands and how far its transitions
// have come (see WortBandVerlauf).
struct WortBandEintrag {
    qint64 id = 0;
    QString text;
    QString alterText;    // the text before a change, fading out
    double textMisch = 1; // share of the new text in a change (1 = done)
    int stufe = 0;        // 0 the newest word
    double x = 0;         // left edge, from the band's left edge
    double eintritt = 1;  // entry effect progress (spring; may overshoot 1)
    double deckkraft = 1; // exit fade
};

// The band of the newest words: right-aligned in a fixed width, clipped, its leftmost
// 14 % fading out; "…" in half-transparent white while there are no words. Words are drawn
// as sichtbar() cuts them.
struct WortBand {
    QList<WortBandEintrag> eintraege;
    bool leer = true; // no words in the model: show the ellipsis
    double zeit = 0;
    double breite = 430;
    double groesse = 20;
    bool aiAktiv = true;

    static constexpr double abstand = 7;

    static double hoehe(double groesse);
    // What of a word the band can show: the band is right-aligned and clipped, so of a word
    // wider than it only the right end is seen. A long word is cut to its shortest end at
    // least as wide as the band (never inside a surrogate pair), so that laying out,
    // drawing and blurring it costs no more than the band itself, however long the word.
    static QString sichtbar(const QString& text, double breite, double groesse);
    // Left edges of the words laid out right-aligned in the width (oldest first).
    static QList<double> positionen(const QList<QString>& texte, double breite, double groesse);
    // The colour sweep's phase at a time: one sweep every 2.6 s.
    static double phase(double zeit);

    // Draws into the band's rectangle (top left, breite × hoehe).
    void male(QPainter& p, QPointF obenLinks) const;
};
