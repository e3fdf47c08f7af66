#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// One word of the band as a frame draws it: how much of the row it takes and how far its
// transitions have come (see WortBandVerlauf). Where it stands follows from the words
// beside it (WortBand::lage).
struct WortBandEintrag {
    qint64 id = 0;
    QString text;
    QString alterText;    // the text before a change, fading out
    double textMisch = 1; // share of the new text in a change (1 = done)
    int stufe = 0;        // 0 the newest word
    double breite = 0;    // width of its place, between the old and the new text's in a change
    double anteil = 1;    // share of its place and gap it takes in the row (0 entering or gone)
    double eintritt = 1;  // entry effect progress (spring; may overshoot 1)
    double deckkraft = 1; // exit fade
};

// Where a word of the band stands in a frame: its text starts at x, and nothing of it is
// drawn right of rechts (the end of its place), so it never reaches the next word's place.
struct WortPlatz {
    double x = 0;      // from the band's left edge
    double rechts = 0; // from the band's left edge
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
    // The width a word's place takes when it stands.
    static double wortBreite(const QString& text, double breite, double groesse);
    // The one layout of the row: the places right-aligned in the width, oldest first, each
    // word's share of its place and gap taken from the right, so that entering, leaving
    // and changing words move the others and never overlap them.
    static QList<WortPlatz> lage(const QList<WortBandEintrag>& eintraege, double breite);
    // Left edges of standing words laid out right-aligned in the width (oldest first).
    static QList<double> positionen(const QList<QString>& texte, double breite, double groesse);
    // Standing words (ids from 1, the newest last) as the band shows them at rest.
    static QList<WortBandEintrag> stehend(const QList<QString>& texte, double breite,
                                          double groesse);
    // The colour sweep's phase at a time: one sweep every 2.6 s.
    static double phase(double zeit);

    // Draws into the band's rectangle (top left, breite × hoehe).
    void male(QPainter& p, QPointF obenLinks) const;
};
