/*
 * Draws a language tile by hand from a code, a name and a selection flag that are all set at
 * construction. A click does not change the flag; the wizard replaces the tiles to move the
 * selection.
 */
#include "Vokami/Einrichtung/SprachKachel.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Panels/Akzentfarben.h"

#include <QFontMetrics>
#include <QPainter>

SprachKachel::SprachKachel(QString code, const QString& name, bool gewaehlt, QWidget* parent)
    : QAbstractButton(parent)
    , code_(std::move(code))
    , gewaehlt_(gewaehlt) {
    setText(name);
    setFont(Schrift::system(13));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The height leaves 10 points above and below the text: a font 16 high gives 36.
QSize SprachKachel::sizeHint() const {
    return {120, QFontMetrics(font()).height() + 20};
}

void SprachKachel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor akzent = Akzentfarben::vokamiAkzent();
    // Half a point in on each side, so the 1-point outline lies wholly inside the tile and is not
    // cut off at its edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(gewaehlt_ ? akzent : QColor(255, 255, 255, 26), 1));
    p.setBrush(gewaehlt_ ? Farben::mitDeckkraft(akzent, 0.3) : QColor(255, 255, 255, 13));
    p.drawRoundedRect(r, 9, 9);
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}
