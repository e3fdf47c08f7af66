#pragma once

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

// Plain text laid out by QTextLayout: wrapped at a width, cut to a number of lines with
// "…" at the end of the last, optionally with character formats (colour, weight, strike).
// A line break in the text starts a new line; the elided last line shows the breaks it
// swallows as spaces. Text is never interpreted as markup.
class TextBlock {
public:
    struct Optionen {
        double maxBreite = 1e6; // wrap width; 1e6 keeps one line
        int maxZeilen = 0;      // 0: no limit
        double zeichenAbstand = 0;
        bool zentriert = false; // each line centred in the block's width
        QList<QTextLayout::FormatRange> formate;
    };

    TextBlock(const QString& text, const QFont& schrift, Optionen optionen);
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // Width of the widest line and height of all lines.
    QSizeF groesse() const { return groesse_; }
    int zeilen() const;
    // Draws with the painter's pen colour for text without a foreground format.
    void male(QPainter& p, QPointF obenLinks) const;

private:
    void baue(const QString& text);

    QFont schrift_;
    Optionen optionen_;
    std::unique_ptr<QTextLayout> layout_;
    QSizeF groesse_;
};
