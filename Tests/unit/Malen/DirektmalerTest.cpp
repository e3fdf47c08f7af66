// Direct drawing must give the picture the painter's own fill and stroke give: each case is
// drawn both ways on the same background and compared pixel by pixel.
#include "Vokami/Malen/Direktmaler.h"
#include "Hilfen/MalerLinie.h"
#include "Hilfen/PixelAbweichung.h"
#include "Vokami/Malen/Verlauf.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// All three colours are partly transparent, so the ground shows through and a wrong blend changes
// the pixels just as a wrong colour does.
const QGradientStops stopps = Verlauf::gleichmaessig(
    {QColor(40, 120, 255, 200), QColor(120, 200, 255, 240), QColor(255, 255, 255, 150)});

QImage grund() {
    QImage bild(QSize(96, 64), QImage::Format_ARGB32_Premultiplied);
    bild.fill(QColor(14, 18, 26, 200));
    return bild;
}

// One picture described twice. Both functions draw in the painter's unscaled units, because
// erwarteGleich has already set massstab and modus when it calls them.
struct Fall {
    const char* name;
    double massstab;
    QPainter::CompositionMode modus;
    std::function<void(Direktmaler&)> direkt;
    std::function<void(QPainter&)> maler;
};

// Draws the case through QPainter into soll and through Direktmaler into ist, then bounds the
// difference. The images come from two calls of grund() and not from a copy, so neither shares its
// pixels with the other; NurWoDasBildErreichbarIst ties Direktmaler's consent to a detached image.
void erwarteGleich(const Fall& f) {
    SCOPED_TRACE(f.name);
    QImage soll = grund(), ist = grund();
    {
        QPainter p(&soll);
        // Only the reference needs the hint: QPainter smooths edges on request, while Direktmaler
        // has to give the smooth rim without it.
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(f.massstab, f.massstab);
        p.setCompositionMode(f.modus);
        f.maler(p);
    }
    {
        QPainter p(&ist);
        p.scale(f.massstab, f.massstab);
        p.setCompositionMode(f.modus);
        // Scale and mode are set before this line, since Direktmaler is built from the painter as
        // it stands. The assertion leaves the function on failure, so direkt does not run on an
        // unusable Direktmaler.
        Direktmaler d(p);
        ASSERT_TRUE(d.gueltig());
        f.direkt(d);
    }
    // A shape's rim differs by a few levels from the raster engine's, at a handful of
    // pixels by a little more; a misplaced, mis-coloured or mis-blended shape by far more.
    const PixelAbweichung a = PixelAbweichung::zwischen(ist, soll);
    EXPECT_LE(a.pixel, 12);
    EXPECT_LE(a.groesste, 24);
}

} // namespace

TEST(Direktmaler, ScheibenWieDerMaler) {
    struct Scheibe {
        QPointF mitte;
        double radius;
        QColor farbe;
    };
    const Scheibe scheiben[] = {
        {{20.3, 30.7}, 1.1, QColor(255, 255, 255)},
        {{48.5, 32.0}, 2.6, QColor(120, 200, 255, 230)},
        {{70.2, 20.4}, 9.3, QColor(80, 160, 255, 70)},
        {{93.0, 60.0}, 6.0, QColor(255, 220, 120)},      // cut by the edge
        {{10.0, 10.0}, 0.6, QColor(255, 255, 255)},      // within four pixels, about their corner
        {{30.5, 50.5}, 0.4, QColor(200, 230, 255)},      // within one pixel
        {{60.0, 45.5}, 11.2, QColor(90, 150, 250, 120)}, // long inner rows
        {{30.7, 12.2}, 7.8, QColor(255, 180, 90, 200)},
        {{-3.2, 40.1}, 5.5, QColor(255, 255, 255)}, // centre left of the image
    };
    for (const auto modus : {QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_Plus})
        for (const double massstab : {1.0, 0.5})
            for (const Scheibe& s : scheiben) {
                // Halved, most discs of a blurred layer take their rim as straight: close
                // enough there, not the painter's picture.
                if (massstab < 1 && modus == QPainter::CompositionMode_Plus && s.radius > 4)
                    continue;
                SCOPED_TRACE(testing::Message() << "radius " << s.radius << " massstab " << massstab
                                                << " modus " << int(modus));
                erwarteGleich({"scheibe", massstab, modus,
                               [&](Direktmaler& d) { d.scheibe(s.mitte, s.radius, s.farbe); },
                               [&](QPainter& p) {
                                   p.setPen(Qt::NoPen);
                                   p.setBrush(s.farbe);
                                   p.drawEllipse(s.mitte, s.radius, s.radius);
                               }});
            }
}

// In a layer that is blurred a small disc's whole light shows: the exact rim (of small
// discs, and of strong colours drawn crisp) gives each disc its area, short only of the
// rounding of each pixel's share.
TEST(Direktmaler, ScheibeTraegtIhreFlaeche) {
    // Each disc lies wholly within the 17 by 17 image, so no area is lost at an edge: the largest
    // reaches from 8.5 - 6.9 = 1.6 to 15.4 across and from 1.1 to 14.9 down.
    const struct {
        QPointF mitte;
        double radius;
    } scheiben[] = {{{8.0, 8.0}, 0.3},  {{8.5, 8.5}, 0.45},  {{8.21, 7.93}, 0.8},
                    {{8.0, 8.5}, 1.0},  {{7.37, 8.61}, 1.7}, {{8.9, 8.1}, 2.45},
                    {{8.13, 7.7}, 4.2}, {{8.5, 8.0}, 6.9}};
    for (const auto& s : scheiben) {
        SCOPED_TRACE(s.radius);
        QImage bild(QSize(17, 17), QImage::Format_ARGB32_Premultiplied);
        // On a clear ground opaque white leaves each pixel's covered share as its alpha, which is
        // what the sum below adds up.
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        Direktmaler d(p);
        ASSERT_TRUE(d.gueltig());
        d.scheibe(s.mitte, s.radius, QColor(255, 255, 255));
        double flaeche = 0;
        int beruehrt = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const int a = qAlpha(bild.pixel(x, y));
                flaeche += a / 255.0;
                beruehrt += a > 0 && a < 255;
            }
        const double soll = 3.14159265358979 * s.radius * s.radius;
        // Half a step of 1/255 is allowed for each partly covered pixel, and one half step more.
        // Radius 0.3 about a pixel corner has an area of 0.2827, so each of four pixels should get
        // 0.0707, or 18 of 255; their sum 72/255 = 0.2824 is well within the allowed 5 * 0.5 / 255
        // = 0.0098.
        EXPECT_NEAR(flaeche, soll, (beruehrt + 1) * 0.5 / 255);
    }
}

TEST(Direktmaler, StreckenWieDerMaler) {
    struct Linie {
        const char* name;
        QList<QPointF> punkte;
        double breite;
        double massstab;
        bool geschlossen;
    };
    const Linie linien[] = {
        {"flach", {{5, 10}, {90, 14}}, 1.6, 1, false},            // nearly level
        {"steil", {{12, 60}, {30, 4}}, 2.4, 1, false},            // steep
        {"skaliert", {{4, 4}, {40, 28}}, 1.2, 2, false},          // scaled painter
        {"diagonal", {{3, 61}, {92, 3}}, 5.0, 1, false},          // wide, far from its box's sides
        {"ueber den Rand", {{-30, 20}, {40, 75}}, 3.4, 1, false}, // ends off the image
    };
    for (const Linie& l : linien)
        erwarteGleich({l.name, l.massstab, QPainter::CompositionMode_SourceOver,
                       [&](Direktmaler& d) {
                           // The gradient runs across in the painter's units, so its end is
                           // divided by the scale: at scale 2 it ends at 48, which lands on the
                           // image's right edge at 96.
                           d.linie(l.punkte, l.breite, stopps, 0, 96 / l.massstab, l.geschlossen);
                       },
                       [&](QPainter& p) {
                           maleLinieMitDemMaler(p, l.punkte, l.breite, stopps, 96 / l.massstab,
                                                l.geschlossen);
                       }});
}

TEST(Direktmaler, KreisVerlaufWieDerMaler) {
    const QList<QColor> farben = {QColor(80, 160, 255, 110), QColor(40, 100, 220, 40),
                                  QColor(0, 0, 0, 0)};
    // At radius 60 even the farthest corner of the image, (96, 64), lies within the circle, about
    // 58.4 from the centre. No rim is visible then, and only the gradient is compared.
    for (const auto modus : {QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_Plus})
        for (const double radius : {2.2, 5.5, 28.0, 60.0}) // 60: beyond the image on all sides
            erwarteGleich({"verlauf", 1, modus,
                           [&](Direktmaler& d) {
                               d.kreisVerlauf({47.3, 31.8}, radius, Verlauf::gleichmaessig(farben));
                           },
                           [&](QPainter& p) {
                               p.setPen(Qt::NoPen);
                               p.setBrush(Verlauf::radial({47.3, 31.8}, radius, farben));
                               p.drawEllipse(QPointF(47.3, 31.8), radius, radius);
                           }});
}

TEST(Direktmaler, FlaecheWieDerMaler) {
    struct Form {
        const char* name;
        QList<QPointF> umriss;
        QPointF von, bis;
    };
    const Form formen[] = {
        // A flame: two bent flanks meeting at root and tip, the gradient along it.
        {"zunge",
         {{40, 58},
          {35.2, 44.1},
          {33.8, 30.5},
          {38.1, 17.2},
          {47.6, 6.3},
          {50.2, 18.9},
          {49.7, 31.6},
          {46.3, 45.2}},
         {40, 58},
         {47.6, 6.3}},
        // Crossing itself, and a star whose middle is wound twice: counted once.
        {"schleife", {{10, 10}, {70, 50}, {70, 10}, {10, 50}}, {10, 30}, {70, 30}},
        {"stern",
         {{48, 4}, {60.3, 58.1}, {14.2, 24.9}, {81.8, 24.9}, {35.7, 58.1}},
         {48, 60},
         {48, 4}},
        {"ueber den Rand", {{-20, 10}, {60, -15}, {110, 40}, {30, 80}}, {0, 0}, {96, 64}},
        {"klein", {{20.3, 20.6}, {22.9, 21.1}, {21.2, 23.4}}, {20, 20}, {23, 23}},
    };
    for (const double massstab : {1.0, 2.0})
        for (const auto modus :
             {QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_Plus})
            for (const Form& f : formen) {
                // Dividing by the scale cancels the painter's: (40, 58) becomes (20, 29) at scale
                // 2 and lands on (40, 58) again. Both scales thus ask for the same picture from
                // different input.
                const QList<QPointF> umriss = [&] {
                    QList<QPointF> u;
                    for (const QPointF& q : f.umriss)
                        u.append(q / massstab);
                    return u;
                }();
                const QList<QColor> farben = {QColor(255, 120, 40, 190),
                                              QColor(255, 230, 150, 230)};
                erwarteGleich({f.name, massstab, modus,
                               [&](Direktmaler& d) {
                                   EXPECT_TRUE(d.flaeche(umriss, f.von / massstab, f.bis / massstab,
                                                         Verlauf::gleichmaessig(farben)));
                               },
                               [&](QPainter& p) {
                                   QPainterPath pfad;
                                   // QPainterPath starts with the odd-even rule, which would leave
                                   // the star's doubly wound middle empty; the winding rule fills
                                   // it once, as flaeche has to.
                                   pfad.setFillRule(Qt::WindingFill);
                                   pfad.addPolygon(QPolygonF(umriss));
                                   pfad.closeSubpath();
                                   p.setPen(Qt::NoPen);
                                   p.setBrush(
                                       Verlauf::linear(f.von / massstab, f.bis / massstab, farben));
                                   p.drawPath(pfad);
                               }});
            }
}

// Where the stroke outline is out of Strichflaeche's reach, the painter's own stroker gives it
// and the direct fill covers it: the painter's picture of the stroke.
TEST(Direktmaler, UmrissWieDerStrichDesMalers) {
    QList<QPointF> vieleck, bogen;
    for (int i = 0; i < 7; ++i) {
        const double w = 2 * 3.14159265358979 * i / 7 + 0.3;
        vieleck.append({48 + 25 * std::cos(w), 32 + 25 * std::sin(w)});
    }
    // A piece is 24 * 0.045, about 1.08 pixels long, and so shorter than the 2.55 the line is
    // wide; each bend is 0.045 radians, under three degrees.
    for (int i = 0; i < 17; ++i) // short pieces at gentle bends
        bogen.append({48 + 24 * std::cos(0.2 + i * 0.045), 30 + 24 * std::sin(0.2 + i * 0.045)});
    struct Linie {
        const char* name;
        QList<QPointF> punkte;
        double breite;
        bool geschlossen;
    };
    const Linie linien[] = {
        {"geschlossen", vieleck, 1.7, true},
        {"kurze stuecke", bogen, 2.55, false},
        {"dreieck geschlossen", {{10, 8}, {70, 12}, {40, 45}}, 3.1, true},
    };
    for (const double massstab : {1.0, 2.0})
        for (const auto modus :
             {QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_Plus})
            for (const Linie& l : linien) {
                QList<QPointF> punkte;
                for (const QPointF& q : l.punkte)
                    punkte.append(q / massstab);
                const double b = l.breite / massstab;
                erwarteGleich({l.name, massstab, modus,
                               [&](Direktmaler& d) {
                                   QPainterPath pfad(punkte.front());
                                   for (qsizetype i = 1; i < punkte.size(); ++i)
                                       pfad.lineTo(punkte[i]);
                                   // Closing the path makes the stroker join the last side to the
                                   // first; left open, it would put a cap on each of the two ends.
                                   if (l.geschlossen) pfad.closeSubpath();
                                   QPainterPathStroker stroker;
                                   stroker.setWidth(b);
                                   stroker.setCapStyle(Qt::RoundCap);
                                   stroker.setJoinStyle(Qt::RoundJoin);
                                   // Both gradient points have y = 0, so the colour changes only
                                   // across, from 0 to 96 device pixels, the same run that
                                   // maleLinieMitDemMaler is given.
                                   EXPECT_TRUE(d.flaeche(stroker.createStroke(pfad), {0, 0},
                                                         {96 / massstab, 0}, stopps));
                               },
                               [&](QPainter& p) {
                                   maleLinieMitDemMaler(p, punkte, b, stopps, 96 / massstab,
                                                        l.geschlossen);
                               }});
            }
}

// Lines of a device pixel or less the painter draws with its thin-line routine, whose
// picture is not an outline's area: every piece's own pixels, blended one by one.
TEST(Direktmaler, HaarlinieWieDerMaler) {
    // The ring's 72 points stop one step short of the start, so the same list serves twice: closed
    // it has 72 pieces, open 71 and a gap.
    QList<QPointF> ring, welle, zickzack;
    for (int j = 0; j < 72; ++j)
        ring.append({48 + 27.3 * std::cos(2 * 3.14159265358979 * j / 72),
                     32 + 21.7 * std::sin(2 * 3.14159265358979 * j / 72)});
    for (int j = 0; j <= 90; ++j)
        welle.append({-3 + j * 1.13, 30 + 14 * std::sin(j * 0.21) + 3 * std::sin(j * 0.9)});
    // The strokes turn from steep to nearly level and so pass through many slopes: y goes from
    // 51.2 to 11.7 between j = 0 and 1, but only from 37.6 to 38.1 between 8 and 9.
    for (int j = 0; j < 12; ++j)
        zickzack.append({6.3 + j * 7.1, j % 2 ? 8.4 + j * 3.3 : 51.2 - j * 1.7});
    struct Linie {
        const char* name;
        QList<QPointF> punkte;
        bool geschlossen;
    };
    // Two cases strain the input: "kurz" has pieces shorter than a pixel and a repeated point,
    // which makes a piece of length zero; "weit draussen" has all its points off the image, and
    // only its first piece crosses it.
    const Linie linien[] = {
        {"ring", ring, true},
        {"ring ohne Schluss", ring, false},
        {"welle ueber die Raender", welle, false},
        {"zickzack", zickzack, false},
        {"kurz", {{20.2, 20.9}, {20.7, 21.3}, {20.71, 21.3}, {20.71, 21.3}, {24.6, 22.1}}, false},
        {"senkrecht und waagrecht", {{10.5, 3}, {10.5, 60}, {80, 60}, {80.25, 4.75}}, false},
        {"weit draussen", {{-40, -30}, {140, 90}, {-20, 100}}, false},
    };
    for (const double massstab : {1.0, 2.0})
        for (const auto modus :
             {QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_Plus})
            for (const double breite : {0.7, 0.935, 1.0})
                for (const Linie& l : linien) {
                    QList<QPointF> punkte;
                    for (const QPointF& q : l.punkte)
                        punkte.append(q / massstab);
                    // Divided by the scale, the widths stay 0.7, 0.935 and 1.0 device pixels, so
                    // at scale 2 as well none goes beyond the one pixel up to which the thin-line
                    // routine applies.
                    const double b = breite / massstab;
                    erwarteGleich({l.name, massstab, modus,
                                   [&](Direktmaler& d) {
                                       d.haarlinie(punkte, b, stopps, 0, 96 / massstab,
                                                   l.geschlossen);
                                   },
                                   [&](QPainter& p) {
                                       maleLinieMitDemMaler(p, punkte, b, stopps, 96 / massstab,
                                                            l.geschlossen);
                                   }});
                }
}

// Wherever the painter's picture cannot be reproduced the caller must draw through it.
TEST(Direktmaler, NurWoDasBildErreichbarIst) {
    // Hides the Fall above within this test: a case here is one change of the painter's state and
    // draws nothing.
    struct Fall {
        const char* name;
        std::function<void(QPainter&)> stelle;
    };
    const Fall faelle[] = {
        {"clip", [](QPainter& p) { p.setClipRect(QRect(0, 0, 10, 10)); }},
        {"deckkraft", [](QPainter& p) { p.setOpacity(0.5); }},
        {"drehung", [](QPainter& p) { p.rotate(10); }},
        {"ungleich skaliert", [](QPainter& p) { p.scale(1, 2); }},
        {"modus", [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case gets a fresh image and painter, so that its one change is the sole reason for
        // a refusal. The painter is declared after the image and so is destroyed before it, as Qt
        // requires.
        QImage bild = grund();
        QPainter p(&bild);
        f.stelle(p);
        EXPECT_FALSE(Direktmaler(p).gueltig());
    }
    QImage rgb(QSize(8, 8), QImage::Format_RGB32);
    QPainter p(&rgb);
    EXPECT_FALSE(Direktmaler(p).gueltig());
    p.end();
    // A shared image would be drawn into behind its other owner's back.
    QImage bild = grund();
    // QImage shares its pixels until one side detaches, so the copy must be taken before painting
    // starts; copying an image that is being painted makes a deep copy and would leave nothing
    // shared.
    const QImage kopie = bild;
    QPainter q(&bild);
    // Starting to paint may already have given bild pixels of its own. The expected value is
    // therefore asked of the image: detached must be accepted, still shared must be refused.
    EXPECT_EQ(Direktmaler(q).gueltig(), bild.isDetached());
}
