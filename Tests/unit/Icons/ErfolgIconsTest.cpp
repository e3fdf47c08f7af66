// The achievement pictures: grid mapping, element structure, the lookup by icon name and
// a reference sheet of all fifteen.
#include "VokamiCore/Icons/ErfolgIcons.h"
#include "Hilfen/BildVergleich.h"
#include "VokamiCore/Icons/IconFunkeVier.h"
#include "VokamiCore/Icons/IconGlobus.h"
#include "VokamiCore/Icons/IconPokal.h"
#include "VokamiCore/Icons/IconRueckpfeil.h"
#include "VokamiCore/Icons/IconSprechblase.h"
#include "VokamiCore/Icons/IconStoppuhr.h"
#include "VokamiCore/Icons/IconWelle.h"
#include "VokamiCore/Statistik/Erfolge.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Splits a path at each moveTo and turns every other element into a line point, curve control
// points included. A bounding box taken from the result is therefore that of the control points;
// for a full circle of four quarter curves this is still the exact square. The last point of a
// curve is its end point, so the last element of a part is where it ends. The first element must
// be a moveTo, which QPainterPath ensures, or last() would run on an empty list.
QList<QPainterPath> teilpfade(const QPainterPath& p) {
    QList<QPainterPath> alle;
    for (int i = 0; i < p.elementCount(); ++i) {
        const auto e = p.elementAt(i);
        if (e.isMoveTo()) alle.append(QPainterPath());
        if (e.isMoveTo())
            alle.last().moveTo(e.x, e.y);
        else
            alle.last().lineTo(e.x, e.y);
    }
    return alle;
}

void erwarteIconPunkt(QPointF ist, QPointF soll, double toleranz = 1e-6) {
    EXPECT_NEAR(ist.x(), soll.x(), toleranz);
    EXPECT_NEAR(ist.y(), soll.y(), toleranz);
}

void erwarteRechteck(const QRectF& ist, const QRectF& soll) {
    EXPECT_NEAR(ist.x(), soll.x(), 1e-6);
    EXPECT_NEAR(ist.y(), soll.y(), 1e-6);
    EXPECT_NEAR(ist.width(), soll.width(), 1e-6);
    EXPECT_NEAR(ist.height(), soll.height(), 1e-6);
}

// The fallback picture is appended because the lookup table of named pictures does not list it.
// The position in this list is also the column on the reference sheet, so reordering changes that
// image.
QList<ErfolgIcons::Eintrag> alleFuenfzehn() {
    auto alle = ErfolgIcons::benannte();
    alle.append({QStringLiteral("funke"), &IconFunkeVier::path});
    return alle;
}

} // namespace

TEST(ErfolgIcons, RasterUnverzerrtUndGedehnt) {
    const QRectF raster(0, 0, 24, 24);
    // A 24 by 24 rectangle at the origin has scale 1, so grid coordinates come out unchanged.
    erwarteIconPunkt(IconFunkeVier::path(raster).elementAt(0), QPointF(12, 2));
    erwarteRechteck(teilpfade(IconStoppuhr::path(raster)).first().boundingRect(),
                    QRectF(4.5, 6.5, 15, 15));

    // x doubles, radii grow by 1.5: circles stay round, rounded corners too.
    const QRectF breit(10, 20, 48, 24);
    // The centre (12, 12) maps to (10 + 12 * 2, 20 + 12) = (34, 32) and the radius 9 grows to
    // 13.5, which gives the left edge 20.5 and the top 18.5. The circle may thus reach above the
    // rectangle's own top at 20.
    erwarteRechteck(teilpfade(IconGlobus::path(breit)).first().boundingRect(),
                    QRectF(20.5, 18.5, 27, 27));
    const QPainterPath blase = teilpfade(IconSprechblase::path(breit)).first();
    erwarteRechteck(blase.boundingRect(), QRectF(16, 24, 36, 12));
    // A corner of radius 4.5: the top edge runs straight from x 16 + 4.5 on.
    EXPECT_TRUE(IconSprechblase::path(breit).contains(QPointF(16 + 4.6, 24.01)));
    // With radius 4.5 the corner's centre is (20.5, 28.5). This point is about 5.66 away from it
    // and so outside; a square corner would contain it.
    EXPECT_FALSE(IconSprechblase::path(breit).contains(QPointF(16 + 0.5, 24.5)));
}

TEST(ErfolgIcons, LeeresUndNegativesRechteck) {
    for (const auto& e : alleFuenfzehn()) {
        SCOPED_TRACE(e.name.toStdString());
        // Built without failing; whatever it holds lies on the origin.
        const QPainterPath null = e.form(QRectF(5, 6, 0, 0));
        for (int i = 0; i < null.elementCount(); ++i)
            erwarteIconPunkt(null.elementAt(i), QPointF(5, 6));
        const QPainterPath normal = e.form(QRectF(10, 20, 48, 24));
        // The same area given from its opposite corner: 58 - 48 = 10 and 44 - 24 = 20. Both paths
        // must agree element by element, not just in outline.
        const QPainterPath negativ = e.form(QRectF(58, 44, -48, -24));
        // Stops the test on a mismatch, since the loop below uses one count to index both paths.
        ASSERT_EQ(normal.elementCount(), negativ.elementCount());
        for (int i = 0; i < normal.elementCount(); ++i)
            erwarteIconPunkt(negativ.elementAt(i), normal.elementAt(i));
    }
}

TEST(ErfolgIcons, WelleHatFuenfBalken) {
    const auto balken = teilpfade(IconWelle::path(QRectF(0, 0, 24, 24)));
    ASSERT_EQ(balken.size(), 5);
    const double x[] = {4, 8, 12, 16, 20};
    const double laenge[] = {5, 11, 16, 9, 4};
    // Each bar is a vertical line, hence the width 0, centred on y = 12: the third, 16 long, runs
    // from 4 to 20.
    for (int i = 0; i < 5; ++i)
        erwarteRechteck(balken[i].boundingRect(), QRectF(x[i], 12 - laenge[i] / 2, 0, laenge[i]));
}

// The ring starts below left (120°), runs over the top and ends below right (40°); no
// line joins it to anything before.
TEST(ErfolgIcons, RueckpfeilBogen) {
    const QPainterPath p = IconRueckpfeil::path(QRectF(0, 0, 24, 24));
    // Degrees to radians. As y grows downwards, positive angles turn clockwise on screen: 120°
    // gives about (8.5, 18.56), below left of the centre.
    const auto grad = [](double g) { return g * std::numbers::pi / 180; };
    ASSERT_TRUE(p.elementAt(0).isMoveTo());
    // Arcs are Bézier approximations: a hundredth of a unit is close enough.
    erwarteIconPunkt(p.elementAt(0),
                     QPointF(12 + 7 * std::cos(grad(120)), 12.5 + 7 * std::sin(grad(120))), 1e-2);
    const auto teile = teilpfade(p);
    ASSERT_EQ(teile.size(), 3);
    const QPainterPath ring = teile.first();
    erwarteIconPunkt(ring.elementAt(ring.elementCount() - 1),
                     QPointF(12 + 7 * std::cos(grad(40)), 12.5 + 7 * std::sin(grad(40))), 1e-2);
    // Over the top, not through the gap at the bottom.
    EXPECT_NEAR(ring.boundingRect().top(), 5.5, 0.05);
    // A full circle would reach 19.5. The open ring's lowest point is its start at about 18.56, so
    // an arc drawn the wrong way round fails here.
    EXPECT_LT(ring.boundingRect().bottom(), 12.5 + 7 - 0.1);
}

TEST(ErfolgIcons, SucheNachName) {
    struct Fall {
        const char* name;
        ErfolgIcons::Form form;
    };
    // The match is exact: a capital, a space at either end, a missing or an extra letter each lead
    // to the fallback picture, as does the empty name.
    const Fall faelle[] = {
        {"pokal", &IconPokal::path},
        {"globus", &IconGlobus::path},
        {"sprechblase", &IconSprechblase::path},
        {"rueckpfeil", &IconRueckpfeil::path},
        {"Pokal", &IconFunkeVier::path},
        {" pokal", &IconFunkeVier::path},
        {"pokal ", &IconFunkeVier::path},
        {"funke", &IconFunkeVier::path},
        {"", &IconFunkeVier::path},
        {"rueckpfei", &IconFunkeVier::path},
        {"rueckpfeile", &IconFunkeVier::path},
        {"sprechblas", &IconFunkeVier::path},
        {"sprechblasen", &IconFunkeVier::path},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Compares which function the lookup returns; nothing is drawn.
        EXPECT_EQ(ErfolgIcons::form(QString::fromUtf8(f.name)), f.form);
    }
    // Every named picture is used by the catalogue; only "funke" falls to the default.
    for (const auto& e : ErfolgIcons::benannte()) {
        // Names are compared as strings, so a spelling that differs between table and catalogue
        // shows up here instead of silently giving the fallback.
        const bool benutzt = std::any_of(Erfolge::katalog().begin(), Erfolge::katalog().end(),
                                         [&](const Erfolg& k) { return k.icon == e.name; });
        EXPECT_TRUE(benutzt) << e.name.toStdString();
    }
}

// All fifteen at the tile's 30-point frame and the header's 20, and stretched.
TEST(ErfolgIcons, Bogen) {
    const auto alle = alleFuenfzehn();
    // Fifteen columns 40 apart after a margin of 10: the last starts at 570 and ends at 600 of
    // 610. A sixteenth picture would start at 610, outside the image.
    QImage bild(QSize(15 * 40 + 10, 110), QImage::Format_ARGB32_Premultiplied);
    bild.fill(QColor(13, 19, 28));
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < alle.size(); ++i) {
        const double x = 10 + i * 40;
        const auto strich = [&](const QRectF& r, const QColor& farbe) {
            // The pen stays 1.9 wide for every frame, so the smaller pictures have relatively
            // heavier lines.
            p.setPen(QPen(farbe, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(alle[i].form(r));
        };
        strich(QRectF(x, 8, 30, 30), QColor(255, 214, 107));
        // Shifted by 5 to centre the 20-wide frame in the 30-wide column.
        strich(QRectF(x + 5, 48, 20, 20), QColor(255, 255, 255, 71));
        strich(QRectF(x, 78, 30, 20), QColor(125, 214, 255));
    }
    // Painting must be finished before the image is read for the comparison.
    p.end();
    const auto v = BildVergleich::pruefe(bild, QStringLiteral("erfolg-icons"));
    EXPECT_TRUE(v.gleich) << v.meldung.toStdString();
}
