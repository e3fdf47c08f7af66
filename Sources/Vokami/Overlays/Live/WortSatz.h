#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// A word of the live band laid out in the band's font: its glyphs, size and baseline.
// Shaping a word costs more than drawing it, and the band draws the same words in every
// frame, so each thread keeps the words it laid out last (a bounded number).
struct WortSatz {
    QList<QGlyphRun> laeufe; // glyph positions with the line's baseline at zeilenAscent
    double zeilenAscent = 0;
    double ascent = 0; // the font's, where drawText puts the baseline
    QSizeF masse;      // horizontal advance × the font's line height
    QRectF grenze;     // the glyphs' bounds, relative to the frame's top left

    // The band's font at a pixel size (the same object for every call of a thread).
    static QFont schrift(double groesse);
    static WortSatz von(const QString& text, double groesse);

    // Draws the word with its frame's top left at obenLinks, in the painter's pen: the
    // same pixels as drawText with the font at the baseline.
    void male(QPainter& p, QPointF obenLinks) const;
};
