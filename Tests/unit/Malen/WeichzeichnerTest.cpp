// The blur works only around what is drawn; the result must be the blur of the whole image.
#include "Vokami/Malen/Weichzeichner.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage mitFleck(QSize groesse, QPointF mitte) {
    QImage b(groesse, QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    QPainter p(&b);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 140, 30, 220));
    p.drawEllipse(mitte, 3.3, 2.2);
    p.setBrush(QColor(30, 90, 255, 160));
    p.drawRect(QRectF(mitte.x() - 1, mitte.y() + 1, 5, 2));
    return b;
}

} // namespace

// The same picture as when something drawn in the far corners makes the whole image count:
// the work saved around the content never cuts its spread short.
TEST(Weichzeichner, WieUeberDasGanzeBild) {
    for (double sigma : {1.5, 4.0, 9.0}) {
        SCOPED_TRACE(sigma);
        QImage allein = mitFleck({300, 200}, {150, 100});
        QImage ganz = allein;
        ganz.setPixel(0, 0, qRgba(1, 1, 1, 1));
        ganz.setPixel(299, 199, qRgba(1, 1, 1, 1));
        Weichzeichner::weichzeichne(allein, sigma);
        Weichzeichner::weichzeichne(ganz, sigma);
        const QRect umFleck(90, 40, 120, 120);
        EXPECT_EQ(allein.copy(umFleck), ganz.copy(umFleck));
        EXPECT_GT(qAlpha(allein.pixel(150 + int(2.5 * sigma), 100)), 0);
    }
}

// Away from the edges, moving the content moves the blurred picture by as much.
TEST(Weichzeichner, VerschiebungVerschiebtDasErgebnis) {
    for (double sigma : {1.5, 4.0, 9.0}) {
        SCOPED_TRACE(sigma);
        QImage a = mitFleck({120, 90}, {40, 35});
        QImage b = mitFleck({120, 90}, {40 + 37, 35 + 21});
        Weichzeichner::weichzeichne(a, sigma);
        Weichzeichner::weichzeichne(b, sigma);
        EXPECT_EQ(a.copy(0, 0, 83, 69), b.copy(37, 21, 83, 69));
        EXPECT_GT(qAlpha(a.pixel(40, 35 + int(2 * sigma))), 0); // it did spread
    }
}

// At the edges the image ends as if clear beyond: mirrored content gives the mirrored blur.
TEST(Weichzeichner, RaenderWieGespiegelt) {
    const QSize g(61, 47);
    for (QPointF ort : {QPointF(2, 3), QPointF(30, 1.5), QPointF(58.5, 44)}) {
        SCOPED_TRACE(ort.x());
        QImage a = mitFleck(g, ort);
        QImage b = a.mirrored(true, true);
        Weichzeichner::weichzeichne(a, 5);
        Weichzeichner::weichzeichne(b, 5);
        EXPECT_EQ(a.mirrored(true, true), b);
    }
}

TEST(Weichzeichner, LeeresBildBleibtLeer) {
    QImage b(QSize(30, 20), QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    const QImage vorher = b;
    Weichzeichner::weichzeichne(b, 6);
    EXPECT_EQ(b, vorher);
}
