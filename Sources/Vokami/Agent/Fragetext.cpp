#include "Vokami/Agent/Fragetext.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

bool hatLangesWort(const QString& text) {
    qsizetype wort = 0;
    for (const QChar c : text) {
        wort = c.isSpace() ? 0 : wort + 1;
        if (wort > Fragetext::langesWort) return true;
    }
    return false;
}

} // namespace

Fragetext::Fragetext(const QString& text, const QFont& schrift, const QColor& farbe, int rand) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(schrift);
    setWordWrap(true);
    setMargin(rand);
    setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, farbe);
    setPalette(p);
    QSizePolicy politik(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);

    // Line breaks as the layout's own: one paragraph, shaped once for every width.
    QString zeilen = text;
    zeilen.replace(u'\n', QChar::LineSeparator);
    layout_.setText(zeilen);
    layout_.setFont(schrift);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    // Breaking at words, the layout looks through the rest of a word for each of its lines:
    // a text with a very long one (a key, base64, a minified script) wraps anywhere.
    option.setWrapMode(hatLangesWort(zeilen) ? QTextOption::WrapAnywhere
                                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
}

int Fragetext::legeAus(int innenBreite) const {
    innenBreite = std::max(innenBreite, 1);
    if (innenBreite == layoutBreite_) return layoutHoehe_;
    qreal y = 0;
    layout_.beginLayout();
    for (QTextLine zeile = layout_.createLine(); zeile.isValid(); zeile = layout_.createLine()) {
        zeile.setLineWidth(innenBreite);
        zeile.setPosition(QPointF(0, y));
        y += zeile.height();
    }
    layout_.endLayout();
    layoutBreite_ = innenBreite;
    layoutHoehe_ = static_cast<int>(std::ceil(y));
    hoehen_[innenBreite] = layoutHoehe_;
    return layoutHoehe_;
}

int Fragetext::heightForWidth(int breite) const {
    const int innen = std::max(breite - 2 * margin(), 1);
    const auto bekannt = hoehen_.find(innen);
    const int hoehe = bekannt != hoehen_.end() ? bekannt->second : legeAus(innen);
    return hoehe + 2 * margin();
}

QSize Fragetext::sizeHint() const {
    // As laid out last; before that a line of 40 average characters. A hint never lays the
    // text out: layouts ask for it before they ask for the height at the width they give.
    if (layoutBreite_ > 0) return {layoutBreite_ + 2 * margin(), layoutHoehe_ + 2 * margin()};
    return {fontMetrics().averageCharWidth() * 40 + 2 * margin(),
            fontMetrics().height() + 2 * margin()};
}

QSize Fragetext::minimumSizeHint() const {
    // Any width: a word wider than the line breaks inside.
    return {2 * margin() + fontMetrics().maxWidth(), fontMetrics().height() + 2 * margin()};
}

void Fragetext::paintEvent(QPaintEvent* ereignis) {
    legeAus(width() - 2 * margin());
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QPointF ursprung(margin(), margin());
    // Only the lines in the exposed rows: a scrolled view of a long text stays cheap.
    layout_.draw(&p, ursprung, {}, QRectF(ereignis->rect()));
}
