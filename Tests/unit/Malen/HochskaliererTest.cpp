// The scaled composite against the painter's own smooth drawImage, on the same background,
// for layer sizes, scales (whole and not), offsets, opacities and both modes.
#include "Vokami/Malen/Hochskalierer.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <utility>

#include <gtest/gtest.h>

namespace {

// A layer with a clear border and premultiplied content inside: a soft blob (as a blurred
// glow is) under noise, so both gentle and sharp steps between neighbours are sampled.
QImage ebene(int w, int h, std::mt19937& zufall) {
    QImage bild(w, h, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    std::uniform_int_distribution<int> rauschen(0, 60), farbe(0, 255);
    const int r = farbe(zufall), g = farbe(zufall), b = farbe(zufall);
    for (int y = 1; y < h - 1; ++y) {
        auto* z = reinterpret_cast<std::uint32_t*>(bild.scanLine(y));
        for (int x = 1; x < w - 1; ++x) {
            const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            const double weich = std::max(0.0, 1.0 - (dx * dx + dy * dy));
            const int a = std::clamp(int(weich * 230) + rauschen(zufall) - 30, 0, 255);
            z[x] = qPremultiply(qRgba(r, g, b, a));
        }
    }
    return bild;
}

// The same with clear bands of rows and rows of differing extents, as glows of separate
// shapes leave them: scaled rows reused or refilled must not keep stale pixels.
QImage luecken(int w, int h, std::mt19937& zufall) {
    QImage bild = ebene(w, h, zufall);
    for (int y = 1; y < h - 1; ++y) {
        auto* z = reinterpret_cast<std::uint32_t*>(bild.scanLine(y));
        const bool leer = y % 7 == 3 || y % 7 == 4;
        const int von = leer ? w : 1 + (y * 5) % (w / 2), bis = w - 2 - (y * 3) % (w / 3);
        for (int x = 1; x < w - 1; ++x)
            if (x < von || x > bis) z[x] = 0;
    }
    return bild;
}

QImage hintergrund(int w, int h) {
    QImage bild(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(x, y,
                          qPremultiply(qRgba((x * 7) & 255, (y * 5) & 255, 90, (x + y) & 255)));
    return bild;
}

// The smallest rectangle that holds every pixel other than clear.
QRect belegt(const QImage& bild) {
    QRect r;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixel(x, y)) r |= QRect(x, y, 1, 1);
    return r;
}

int groessteAbweichung(const QImage& a, const QImage& b) {
    int groesste = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* za = reinterpret_cast<const std::uint32_t*>(a.constScanLine(y));
        const auto* zb = reinterpret_cast<const std::uint32_t*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (int k = 0; k < 32; k += 8)
                groesste =
                    std::max(groesste, std::abs(int((za[x] >> k) & 255) - int((zb[x] >> k) & 255)));
    }
    return groesste;
}

struct SkalierFall {
    int w, h;        // layer pixels
    double massstab; // canvas points per layer pixel
    double px, py;   // the layer's place in canvas points
    double geraet;   // the target painter's own scale
    double deckkraft;
    QPainter::CompositionMode modus;
    bool mitLuecken = false;
    bool randVoll = false; // colour up to the layer's edge; then it reaches past the target
};

void vorbereiten(QPainter& p, const SkalierFall& f) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(f.geraet, f.geraet);
    p.setCompositionMode(f.modus);
    p.setOpacity(f.deckkraft);
}

} // namespace

TEST(Hochskalierer, GleichDemSkaliertenBildDesMalers) {
    constexpr auto plus = QPainter::CompositionMode_Plus;
    constexpr auto ueber = QPainter::CompositionMode_SourceOver;
    std::mt19937 zufall(11);
    for (const SkalierFall& f :
         {SkalierFall{20, 12, 2.0, 3, 4, 1.0, 1.0, ueber},
          SkalierFall{20, 12, 2.0, 3, 4, 1.0, 1.0, plus},
          SkalierFall{33, 17, 2.5, 5.25, 2.7, 1.0, 0.6, ueber},
          SkalierFall{33, 17, 2.5, 5.25, 2.7, 1.0, 0.35, plus},
          SkalierFall{48, 30, 1.5, -4.3, 7.9, 2.0, 1.0, plus},
          SkalierFall{48, 30, 3.3, 0.4, -6.6, 1.0, 0.8, ueber},
          SkalierFall{64, 9, 5.0, 10, 1, 1.0, 1.0, ueber},
          SkalierFall{64, 9, 4.6, 2.2, 1.5, 1.0, 1.0, plus},
          SkalierFall{7, 40, 2.15, 60, 3.7, 1.0, 0.5, plus},
          SkalierFall{26, 26, 1.7, -11, -9.2, 2.0, 0.9, ueber},
          // Barely enlarged: eight device columns read more than eight layer pixels.
          SkalierFall{40, 20, 1.05, 2.5, 3, 1.0, 1.0, ueber},
          SkalierFall{40, 20, 1.1, 1, 2, 1.0, 0.7, plus},
          // The glows' own shapes: a fifth and half resolution, reaching past the canvas.
          SkalierFall{70, 34, 5.0, -7.5, -7.5, 1.0, 1.0, ueber, true},
          SkalierFall{170, 80, 2.0, -9, -9, 1.0, 1.0, ueber, true},
          SkalierFall{50, 30, 2.6, 3.3, 1.2, 1.0, 0.5, plus, true},
          // Colour up to the border, the layer reaching past the target on every side.
          SkalierFall{50, 40, 5.0, -10, -12, 1.0, 1.0, ueber, false, true},
          SkalierFall{110, 90, 2.0, -6, -8, 1.0, 0.8, plus, false, true},
          SkalierFall{60, 45, 2.0, -3, -4, 2.0, 1.0, ueber, true, true}}) {
        QImage schicht = f.mitLuecken ? luecken(f.w, f.h, zufall) : ebene(f.w, f.h, zufall);
        if (f.randVoll)
            for (int y = 0; y < f.h; ++y)
                for (int x = 0; x < f.w; ++x)
                    if (x == 0 || y == 0 || x == f.w - 1 || y == f.h - 1)
                        schicht.setPixel(x, y, qPremultiply(qRgba(30 + x % 200, 90, 200, 140)));
        const QRectF bereich(f.px, f.py, f.w * f.massstab, f.h * f.massstab);
        QImage erwartet = hintergrund(200, 160);
        {
            QPainter p(&erwartet);
            vorbereiten(p, f);
            p.drawImage(bereich, schicht);
        }
        SCOPED_TRACE(testing::Message() << f.w << "×" << f.h << " scale " << f.massstab * f.geraet
                                        << " at " << f.px << "," << f.py << " opacity "
                                        << f.deckkraft << (f.modus == plus ? " plus" : " over"));
        QImage vektoren, einzeln;
        for (const auto& [weg, bekommen] : {std::pair{&Hochskalierer::zeichne, &vektoren},
                                            std::pair{&Hochskalierer::zeichneOhneAvx2, &einzeln}}) {
            *bekommen = hintergrund(200, 160);
            QPainter p(bekommen);
            vorbereiten(p, f);
            EXPECT_TRUE(weg(p, bereich, schicht, belegt(schicht)));
        }
        // Scaling rows before weighing them, each step truncated, rounds up to three levels
        // apart from the engine's order.
        EXPECT_LE(groessteAbweichung(erwartet, vektoren), 3);
        EXPECT_EQ(vektoren, einzeln);
    }
}

// Where it could not give the painter's picture it draws nothing and says so.
TEST(Hochskalierer, LehntAbWasEsNichtGleichMachenKann) {
    std::mt19937 zufall(3);
    const QImage schicht = ebene(24, 16, zufall);
    QImage randVoll = schicht;
    randVoll.setPixel(0, 5, qPremultiply(qRgba(200, 10, 10, 200)));
    const QRectF bereich(4, 6, 60, 40);
    struct SkalierFall {
        const char* name;
        std::function<void(QPainter&)> vorher;
        const QImage* bild;
    };
    const SkalierFall faelle[] = {
        {"clip", [](QPainter& p) { p.setClipRect(QRectF(0, 0, 30, 30)); }, &schicht},
        {"rotated", [](QPainter& p) { p.rotate(10); }, &schicht},
        {"multiply", [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); },
         &schicht},
        {"not smooth", [](QPainter& p) { p.setRenderHint(QPainter::SmoothPixmapTransform, false); },
         &schicht},
        {"shrunk", [](QPainter& p) { p.scale(0.3, 0.3); }, &schicht},
        {"border not clear", [](QPainter&) {}, &randVoll},
    };
    for (const SkalierFall& f : faelle) {
        SCOPED_TRACE(f.name);
        QImage ziel = hintergrund(120, 90);
        const QImage vorher = ziel;
        QPainter p(&ziel);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        f.vorher(p);
        EXPECT_FALSE(Hochskalierer::zeichne(p, bereich, *f.bild, f.bild->rect()));
        p.end();
        EXPECT_EQ(ziel, vorher);
    }
}
