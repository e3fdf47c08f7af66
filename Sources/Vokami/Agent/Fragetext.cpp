#include "Vokami/Agent/Fragetext.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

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
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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
    // As wide as it was last laid out (or a line of 40 average characters), as high as
    // that width needs.
    const int innen = layoutBreite_ > 0 ? layoutBreite_ : fontMetrics().averageCharWidth() * 40;
    return {innen + 2 * margin(), heightForWidth(innen + 2 * margin())};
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
