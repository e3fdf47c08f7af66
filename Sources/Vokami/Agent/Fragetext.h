#pragma once

#include <QLabel>
#include <QTextLayout>

#include <map>

// A plain text of the confirmation panel: laid out once per width with one text layout and
// painted only where exposed, so a question up to the size cap (64 KiB, thousands of lines)
// shows at once, where a word-wrapping label lays its whole text out again for every size
// query. Wraps at word boundaries, and inside a word wider than the line, so nothing runs
// out sideways; a text with a word longer than `langesWort` wraps anywhere, so one long
// word lays out as fast as running text. Never lays out for a size hint. Keeps the label's text,
// font, palette, margin and accessible name. Main thread.
class Fragetext final : public QLabel {
    Q_OBJECT
public:
    Fragetext(const QString& text, const QFont& schrift, const QColor& farbe, int rand = 0);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // A text with a longer word (UTF-16 units between blanks) wraps anywhere.
    static constexpr qsizetype langesWort = 64;

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    // Lays the text out for this inner width unless it already is; returns its height.
    int legeAus(int innenBreite) const;

    mutable QTextLayout layout_;
    mutable int layoutBreite_ = -1;
    mutable int layoutHoehe_ = 0;
    mutable std::map<int, int> hoehen_; // inner width → height, the widths asked so far
};
