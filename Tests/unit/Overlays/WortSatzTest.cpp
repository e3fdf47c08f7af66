// A word laid out once draws exactly what drawing its text draws, wherever it stands.
#include "Vokami/Overlays/Live/WortSatz.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// One placement of a word on the canvas. The move to ort comes before the scaling, so ort stays in
// canvas pixels: with ort 7.3 and skala 1.18, a point 10 to the right in the word lands at 7.3 +
// 11.8 = 19.1.
struct WortLage {
    const char* name;
    QPointF ort;
    double skala;
};

QImage satzLeer() {
    QImage b(QSize(220, 70), QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    return b;
}

// Both painters get the same hints, transform and pen here, so a differing pixel can only come
// from the drawing call itself.
void richte(QPainter& p, const WortLage& l, const QBrush& stift) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(l.ort);
    p.scale(l.skala, l.skala);
    p.setPen(QPen(stift, 1));
}

} // namespace

TEST(WortSatz, WieDerTextSelbst) {
    const QString texte[] = {QStringLiteral("Satz"), QStringLiteral("Grüße"),
                             QStringLiteral("東京"), QStringLiteral("l'été,"),
                             QStringLiteral("\u2026")};
    // A whole pixel position, fractions of a pixel, and fractions together with a scale.
    const WortLage lagen[] = {
        {"ganz", {10, 12}, 1.0},
        {"halb", {10.5, 12.25}, 1.0},
        {"vergroessert", {7.3, 9.1}, 1.18},
    };
    QLinearGradient verlauf(0, 0, 120, 10);
    verlauf.setColorAt(0, QColor(250, 160, 240));
    verlauf.setColorAt(1, QColor(100, 230, 250));
    const QBrush stifte[] = {QBrush(Qt::white), QBrush(verlauf)};
    for (const QString& text : texte) {
        const WortSatz satz = WortSatz::von(text, 20);
        const QFontMetricsF fm(WortSatz::schrift(20));
        // The measure is the advance width and the font's line height, not the bounds of the ink.
        EXPECT_EQ(satz.masse, QSizeF(fm.horizontalAdvance(text), fm.height()));
        for (const WortLage& l : lagen) {
            for (const QBrush& stift : stifte) {
                SCOPED_TRACE(text.toStdString() + " " + l.name);
                QImage erwartet = satzLeer();
                QPainter e(&erwartet);
                richte(e, l, stift);
                e.setFont(WortSatz::schrift(20));
                // drawText takes the baseline, while male takes the top left corner; adding the
                // ascent makes both start at the same line top.
                e.drawText(QPointF(0, fm.ascent()), text);
                e.end();
                QImage bild = satzLeer();
                QPainter p(&bild);
                richte(p, l, stift);
                satz.male(p, {0, 0});
                p.end();
                EXPECT_EQ(bild, erwartet);
            }
        }
    }
}
