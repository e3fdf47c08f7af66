// The blur works only around what is drawn; the result must be the blur of the whole image.
#include "Vokami/Malen/Weichzeichner.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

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

// Random premultiplied pixels inside belegt (a share of them clear), clear elsewhere.
QImage zufallsBild(QSize groesse, QRect belegt, double klarAnteil, std::mt19937& zufall) {
    QImage b(groesse, QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    std::uniform_int_distribution<int> wert(0, 255);
    std::uniform_real_distribution<double> anteil(0, 1);
    for (int y = belegt.top(); y <= belegt.bottom(); ++y) {
        for (int x = belegt.left(); x <= belegt.right(); ++x) {
            if (anteil(zufall) < klarAnteil) continue;
            const int a = wert(zufall);
            const auto kanal = [&] { return a ? wert(zufall) % (a + 1) : 0; };
            const int r = kanal(), g = kanal(), bl = kanal();
            b.setPixel(x, y, qRgba(r, g, bl, a));
        }
    }
    return b;
}

} // namespace

// Where the processor has AVX2 the blur takes a faster road; it must give the same bytes as
// the plain routine for every box radius, odd sizes (rows that are no whole number of
// vector blocks), content touching the edges or not, and the largest sums a box can hold.
TEST(Weichzeichner, GleicheBytesWieDieSchlichteRoutine) {
    std::mt19937 zufall(27);
    struct Fall {
        QSize groesse;
        QRect belegt;
        double klarAnteil;
    };
    const std::vector<Fall> faelle{
        {{1, 1}, {0, 0, 1, 1}, 0.0},        {{3, 2}, {0, 0, 3, 2}, 0.3},
        {{37, 23}, {0, 0, 37, 23}, 0.5},    {{61, 9}, {20, 3, 13, 2}, 0.0},
        {{5, 90}, {1, 40, 3, 7}, 0.2},      {{131, 67}, {41, 19, 47, 29}, 0.7},
        {{203, 151}, {0, 75, 203, 1}, 0.0}, {{203, 151}, {150, 0, 1, 151}, 0.0},
        {{66, 45}, {64, 43, 2, 2}, 0.0},    {{200, 120}, {90, 50, 9, 11}, 0.9},
    };
    QImage weiss(QSize(97, 83), QImage::Format_ARGB32_Premultiplied);
    weiss.fill(Qt::white);
    std::vector<QImage> bilder{weiss};
    for (const Fall& f : faelle)
        bilder.push_back(zufallsBild(f.groesse, f.belegt, f.klarAnteil, zufall));
    // The copies are made once and refilled: allocating them anew each time costs more than
    // the blurs.
    std::vector<QImage> schnell, schlicht;
    for (const QImage& b : bilder) {
        schnell.push_back(b.copy());
        schlicht.push_back(b.copy());
    }
    // Steps of a quarter pixel reach every box radius from 1 to beyond the largest, 127.
    for (double sigma = 0.25; sigma <= 131; sigma += 0.25) {
        for (std::size_t i = 0; i < bilder.size(); ++i) {
            const QImage& vorher = bilder[i];
            std::memcpy(schnell[i].bits(), vorher.constBits(), std::size_t(vorher.sizeInBytes()));
            std::memcpy(schlicht[i].bits(), vorher.constBits(), std::size_t(vorher.sizeInBytes()));
            Weichzeichner::weichzeichne(schnell[i], sigma);
            Weichzeichner::weichzeichneSchlicht(schlicht[i], sigma);
            if (schnell[i] != schlicht[i]) {
                ADD_FAILURE() << "sigma " << sigma << ", " << vorher.width() << "×"
                              << vorher.height();
                return;
            }
        }
    }
}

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
