// The blur's weights on inputs whose result is known by hand, and that working only around
// what is drawn gives the blur of the whole image.
#include "Vokami/Malen/Raster/Weichzeichner.h"
#include "Vokami/Malen/Raster/Boxpass.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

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

// Three box passes per axis the plain way, on one channel: each value becomes the rounded
// mean of its box (an odd width, so never a half), outside the field counting as 0.
std::vector<int> einfachGeblurt(std::vector<int> k, int b, int h, std::array<int, 3> radien) {
    for (int r : radien) {
        if (r <= 0) continue;
        for (bool zeilen : {true, false}) {
            std::vector<int> neu(k.size());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < b; ++x) {
                    int summe = 0;
                    for (int d = -r; d <= r; ++d) {
                        const int xx = zeilen ? x + d : x, yy = zeilen ? y : y + d;
                        if (xx >= 0 && xx < b && yy >= 0 && yy < h) summe += k[yy * b + xx];
                    }
                    neu[y * b + x] = (summe + r) / (2 * r + 1);
                }
            k = std::move(neu);
        }
    }
    return k;
}

} // namespace

// The passes on vectors, both widths, give what the plain sums give: odd widths that leave
// a vector part-filled, one column or row, radii beyond the field, single passes with the
// radii whose division takes either constant, and a field lit almost all over and long
// enough for the largest boxes (the sums at their greatest). Pixels around the field stay
// as they were.
TEST(WeichzeichnerBoxpass, WieDieEinfacheRechnung) {
    struct Feld {
        QSize groesse;
        int lichtInProzent; // fully lit pixels, the rest anything premultiplied
    };
    const Feld felder[] = {{{1, 1}, 30},   {{1, 29}, 30},   {{15, 3}, 30},  {{17, 40}, 30},
                           {{33, 17}, 30}, {{130, 29}, 30}, {{260, 3}, 97}, {{3, 260}, 97}};
    const std::array<int, 3> radienSaetze[] = {{1, 1, 1},   {2, 3, 3},   {0, 5, 4},  {9, 10, 10},
                                               {101, 0, 0}, {0, 104, 0}, {0, 0, 127}};
    std::mt19937 zufall(7);
    for (const Feld& f : felder) {
        const QSize g = f.groesse;
        for (const int kanaele : {1, 4}) {
            QImage bild(g + QSize(5, 4), QImage::Format_ARGB32_Premultiplied);
            bild.fill(qRgba(1, 2, 3, 4));
            for (int y = 0; y < g.height(); ++y)
                for (int x = 0; x < g.width(); ++x) {
                    const bool voll = int(zufall() % 100) < f.lichtInProzent;
                    const int a = voll ? 255 : int(zufall() % 256);
                    const auto kanal = [&] { return voll ? 255 : int(zufall() % unsigned(a + 1)); };
                    bild.setPixel(2 + x, 1 + y,
                                  kanaele == 1 ? qRgba(a, a, a, a)
                                               : qRgba(kanal(), kanal(), kanal(), a));
                }
            for (const auto& radien : radienSaetze) {
                std::array<std::vector<int>, 4> erwartet;
                for (int k = 0; k < 4; ++k) {
                    std::vector<int> kanal;
                    for (int y = 0; y < g.height(); ++y)
                        for (int x = 0; x < g.width(); ++x)
                            kanal.push_back(int((bild.pixel(2 + x, 1 + y) >> (8 * k)) & 0xFFu));
                    erwartet[std::size_t(k)] = einfachGeblurt(kanal, g.width(), g.height(), radien);
                }
                for (const bool breit : {false, true}) {
                    SCOPED_TRACE(std::to_string(g.width()) + "x" + std::to_string(g.height()) +
                                 " Kanäle " + std::to_string(kanaele) + " Radien " +
                                 std::to_string(radien[0]) + "," + std::to_string(radien[1]) + "," +
                                 std::to_string(radien[2]) + (breit ? " breit" : " schmal"));
                    QImage b = bild.copy();
                    const Boxpass::Feld feld{reinterpret_cast<std::uint32_t*>(b.scanLine(1)) + 2,
                                             b.bytesPerLine() / 4, g.width(), g.height()};
                    Boxpass::blure(feld, radien, kanaele, breit);
                    int falsch = 0;
                    for (int y = 0; y < b.height(); ++y)
                        for (int x = 0; x < b.width(); ++x) {
                            const int fx = x - 2, fy = y - 1;
                            if (fx < 0 || fy < 0 || fx >= g.width() || fy >= g.height()) {
                                falsch += b.pixel(x, y) != qRgba(1, 2, 3, 4);
                                continue;
                            }
                            for (int k = 0; k < 4; ++k)
                                falsch +=
                                    int((b.pixel(x, y) >> (8 * k)) & 0xFFu) !=
                                    erwartet[std::size_t(k)][std::size_t(fy * g.width() + fx)];
                        }
                    EXPECT_EQ(falsch, 0);
                }
            }
        }
    }
}

// At a deviation of 1.5 pixels the blur is three box passes of radius 1 per axis, each
// pixel becoming the rounded mean of itself and its two neighbours. Across a lit line that
// spreads 255 to 85 85 85, then 28 57 85 57 28, then 9 28 57 66 57 28 9: three pixels to
// each side and no further. Along the line nothing changes away from its ends. White lines
// and coloured ones spread the same way, each channel on its own.
TEST(Weichzeichner, GewichteQuerZurLinie) {
    const int quer[] = {0, 9, 28, 57, 66, 57, 28, 9, 0}; // rows 6 … 14 around the line at 10
    struct Fall {
        const char* name;
        QRgb farbe;
        bool waagrecht;
    };
    const Fall faelle[] = {{"weiß waagrecht", qRgba(255, 255, 255, 255), true},
                           {"rot waagrecht", qRgba(255, 0, 0, 255), true},
                           {"weiß senkrecht", qRgba(255, 255, 255, 255), false},
                           {"grün senkrecht", qRgba(0, 255, 0, 255), false}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Another size before each: buffers kept from a larger or smaller blur change nothing.
        QImage davor(QSize(f.waagrecht ? 7 : 90, 33), QImage::Format_ARGB32_Premultiplied);
        davor.fill(Qt::white);
        Weichzeichner::weichzeichne(davor, 4);

        QImage b(f.waagrecht ? QSize(40, 21) : QSize(21, 40), QImage::Format_ARGB32_Premultiplied);
        b.fill(Qt::transparent);
        for (int i = 0; i < 40; ++i)
            b.setPixel(f.waagrecht ? i : 10, f.waagrecht ? 10 : i, f.farbe);
        Weichzeichner::weichzeichne(b, 1.5);
        for (int d = -4; d <= 4; ++d) {
            const QRgb px = f.waagrecht ? b.pixel(20, 10 + d) : b.pixel(10 + d, 20);
            const int w = quer[d + 4];
            EXPECT_EQ(qAlpha(px), w) << d;
            EXPECT_EQ(qRed(px), qRed(f.farbe) ? w : 0) << d;
            EXPECT_EQ(qGreen(px), qGreen(f.farbe) ? w : 0) << d;
            EXPECT_EQ(qBlue(px), qBlue(f.farbe) ? w : 0) << d;
        }
    }
}

// Across the edge of a lit half the same passes give 255 246 217 161 94 38 9 from three
// pixels inside the edge to three outside it; at the image's border the lit half fades as
// if clear beyond.
TEST(Weichzeichner, GewichteAnEinerKante) {
    QImage b(QSize(40, 20), QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            b.setPixel(x, y, qRgba(255, 255, 255, 255));
    Weichzeichner::weichzeichne(b, 1.5);
    const int erwartet[] = {255, 255, 246, 217, 161, 94, 38, 9, 0, 0}; // x = 15 … 24
    for (int x = 15; x <= 24; ++x)
        EXPECT_EQ(qAlpha(b.pixel(x, 10)), erwartet[x - 15]) << x;
    // The border column: its boxes reach past the image, which counts as clear, so it
    // becomes 170, then 142, then 123 (and its neighbour 255, 227, 208).
    EXPECT_EQ(qAlpha(b.pixel(0, 10)), 123);
    EXPECT_EQ(qAlpha(b.pixel(1, 10)), 208);
}

// A single lit pixel spreads no further than the three box radii to each side and stays
// symmetric; the centre keeps the most.
TEST(Weichzeichner, PunktBreitetSichSymmetrischAus) {
    QImage b(QSize(21, 21), QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    b.setPixel(10, 10, qRgba(255, 255, 255, 255));
    Weichzeichner::weichzeichne(b, 1.5);
    int mitte = qAlpha(b.pixel(10, 10));
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            const int a = qAlpha(b.pixel(x, y));
            if (std::abs(x - 10) > 3 || std::abs(y - 10) > 3) {
                EXPECT_EQ(a, 0) << x << "," << y;
            }
            EXPECT_EQ(a, qAlpha(b.pixel(20 - x, y)));
            EXPECT_EQ(a, qAlpha(b.pixel(y, x)));
            EXPECT_LE(a, mitte);
        }
    EXPECT_GT(qAlpha(b.pixel(13, 10)), 0);
    EXPECT_GT(mitte, 0);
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

// Each channel of a coloured layer is blurred as a white layer of that channel's values is:
// the two ways through the blur agree at every width, odd ones and a single column included.
TEST(Weichzeichner, FarbigWieJederKanalAlsWeiss) {
    std::srand(11);
    for (const int breite : {1, 3, 37, 130}) {
        for (const double sigma : {0.9, 3.3, 12.0}) {
            SCOPED_TRACE(std::to_string(breite) + " sigma " + std::to_string(sigma));
            QImage farbig(QSize(breite, 29), QImage::Format_ARGB32_Premultiplied);
            farbig.fill(Qt::transparent);
            for (int i = 0; i < breite * 3; ++i) {
                const int a = std::rand() % 256;
                farbig.setPixel(
                    std::rand() % breite, std::rand() % 29,
                    qRgba(std::rand() % (a + 1), std::rand() % (a + 1), std::rand() % (a + 1), a));
            }
            QImage ergebnis = farbig;
            Weichzeichner::weichzeichne(ergebnis, sigma);
            for (int k = 0; k < 32; k += 8) {
                QImage weiss = farbig;
                for (int y = 0; y < weiss.height(); ++y) {
                    auto* z = reinterpret_cast<QRgb*>(weiss.scanLine(y));
                    for (int x = 0; x < breite; ++x)
                        z[x] = ((z[x] >> k) & 0xFFu) * 0x01010101u;
                }
                Weichzeichner::weichzeichne(weiss, sigma);
                int falsch = 0;
                for (int y = 0; y < weiss.height(); ++y)
                    for (int x = 0; x < breite; ++x)
                        falsch +=
                            (weiss.pixel(x, y) & 0xFFu) != ((ergebnis.pixel(x, y) >> k) & 0xFFu);
                EXPECT_EQ(falsch, 0) << "Kanal " << k / 8;
            }
        }
    }
}
