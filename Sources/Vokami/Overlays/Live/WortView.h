#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// One word of the live band: the three newest words sweep through the AI colours (with a
// soft bloom behind the two newest), older ones are white.
struct WortView {
    QString text;
    int stufe = 0;    // 0 the newest word, 1 the one before, …
    double phase = 0; // colour sweep, 0 to below 1
    bool aiAktiv = true;
    double groesse = 20; // font size in pixels

    static QFont schrift(double groesse);
    static QSizeF masse(const QString& text, double groesse);

    bool farbig() const { return aiAktiv && stufe < 3; }
    double bloomDeckkraft() const;

    // Draws the word with its frame's top left at obenLinks; deckkraft scales everything.
    // With a schnitt, the glyphs stay inside it (the soft bloom behind them does not).
    void male(QPainter& p, QPointF obenLinks, double deckkraft = 1.0,
              const QRectF& schnitt = QRectF()) const;
};
