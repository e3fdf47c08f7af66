// The icon grid and the interface icon shapes: mapping, element structure, reference images.
#include "Hilfen/BildVergleich.h"
#include "VokamiCore/Icons/IconCopy.h"
#include "VokamiCore/Icons/IconHistory.h"
#include "VokamiCore/Icons/IconMic.h"
#include "VokamiCore/Icons/IconPokal.h"
#include "VokamiCore/Icons/IconPower.h"
#include "VokamiCore/Icons/IconRaster.h"
#include "VokamiCore/Icons/IconZahnrad.h"
#include "VokamiCore/Icons/VokamiIcons.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The subpaths of a path, each as its list of elements.
QList<QList<QPainterPath::Element>> teilpfadElemente(const QPainterPath& p) {
    QList<QList<QPainterPath::Element>> alle;
    for (int i = 0; i < p.elementCount(); ++i) {
        const auto e = p.elementAt(i);
        if (e.isMoveTo() || alle.isEmpty()) alle.append(QList<QPainterPath::Element>());
        alle.last().append(e);
    }
    return alle;
}

QRectF grenzen(const QList<QPainterPath::Element>& teil) {
    QPainterPath p;
    p.moveTo(teil.first().x, teil.first().y);
    for (const auto& e : teil)
        p.lineTo(e.x, e.y);
    return p.boundingRect();
}

void erwarteFormPunkt(QPointF ist, QPointF soll) {
    EXPECT_NEAR(ist.x(), soll.x(), 1e-9);
    EXPECT_NEAR(ist.y(), soll.y(), 1e-9);
}

} // namespace

TEST(IconRaster, PunktUndRadius) {
    struct Fall {
        QRectF r;
        QPointF g;
        QPointF punkt;
        double laenge, radius;
    };
    const Fall faelle[] = {
        {{0, 0, 24, 24}, {13, 2}, {13, 2}, 8, 8},
        {{10, 20, 48, 24}, {12, 7}, {34, 27}, 8, 12},
        // A negative side counts by its magnitude from the smaller edge.
        {{58, 44, -48, -24}, {12, 7}, {34, 27}, 8, 12},
        {{5, 6, 0, 0}, {17, 23}, {5, 6}, 8, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.r.x() << "," << f.r.y() << " " << f.r.width());
        erwarteFormPunkt(IconRaster::punkt(f.g.x(), f.g.y(), f.r), f.punkt);
        EXPECT_NEAR(IconRaster::radius(f.laenge, f.r), f.radius, 1e-9);
    }
}

TEST(IconFormen, KreiseBleibenRundRechteckeDehnenSich) {
    const QRectF breit(10, 20, 48, 24);
    // The clock's face is a circle in the stretched rectangle; its hand follows the axes.
    const auto uhr = teilpfadElemente(IconHistory::path(breit));
    ASSERT_EQ(uhr.size(), 3);
    const QRectF face = IconHistory::path(breit).boundingRect();
    EXPECT_NEAR(face.width(), 24, 1e-6);
    EXPECT_NEAR(face.height(), 24, 1e-6);
    EXPECT_NEAR(face.left(), 22, 1e-6);
    EXPECT_NEAR(face.top(), 20, 1e-6);
    erwarteFormPunkt({uhr[1][0].x, uhr[1][0].y}, {34, 32});
    erwarteFormPunkt({uhr[1][1].x, uhr[1][1].y}, {34, 27});

    // The microphone's capsule: size and corners scale per axis (12 × 11, corners 6 × 3).
    const auto mic = teilpfadElemente(IconMic::path(breit));
    const QRectF kapsel = grenzen(mic[0]);
    EXPECT_NEAR(kapsel.width(), 12, 1e-6);
    EXPECT_NEAR(kapsel.height(), 11, 1e-6);

    // In the plain 24 grid, points are their grid values.
    const auto uhr24 = IconHistory::path(QRectF(0, 0, 24, 24)).boundingRect();
    EXPECT_NEAR(uhr24.left(), 4, 1e-6);
    EXPECT_NEAR(uhr24.width(), 16, 1e-6);
}

TEST(IconFormen, ZahnradUmriss) {
    const QRectF r(0, 0, 24, 24);
    const auto teile = teilpfadElemente(IconZahnrad::path(r));
    ASSERT_EQ(teile.size(), 2); // the toothed outline, then the hub
    const auto& umriss = teile[0];
    // One move, 120 lines and the close back to the start.
    ASSERT_GE(umriss.size(), 121);
    for (int i = 1; i <= 120; ++i)
        EXPECT_TRUE(umriss[i].isLineTo());
    erwarteFormPunkt({umriss[0].x, umriss[0].y}, {19.25, 12});
    EXPECT_NEAR(umriss[120].x, 19.25, 1e-9);
    EXPECT_NEAR(umriss[120].y, 12, 1e-9);
    // The samples beside a root (k = 7 and 8) lie at about 4.97 from the centre.
    EXPECT_NEAR(std::hypot(umriss[7].x - 12, umriss[7].y - 12), 4.9676, 1e-3);
    EXPECT_NEAR(std::hypot(umriss[8].x - 12, umriss[8].y - 12), 4.9676, 1e-3);
}

TEST(IconFormen, BoegenOhneStrichVomVorherigenPunkt) {
    // The power ring starts its own subpath at −60°: no line from the stem's end to it.
    const auto teile = teilpfadElemente(IconPower::path(QRectF(0, 0, 24, 24)));
    ASSERT_EQ(teile.size(), 2);
    // Qt places arc points on its curve approximation of the circle: near, not exact.
    EXPECT_NEAR(teile[1][0].x, 12 + 7 * 0.5, 2e-3);
    EXPECT_NEAR(teile[1][0].y, 13 - 7 * std::sqrt(3.0) / 2, 2e-3);
    // The ring passes 90°, straight below the centre.
    EXPECT_NEAR(IconPower::path(QRectF(0, 0, 24, 24)).boundingRect().bottom(), 20, 1e-6);
    // Nothing of an empty path's origin: every icon stays inside its grid.
    for (const auto& e : VokamiIcons::alle()) {
        SCOPED_TRACE(e.name.toStdString());
        const QRectF g = e.form(QRectF(100, 100, 24, 24)).boundingRect();
        EXPECT_TRUE(QRectF(99, 99, 26, 26).contains(g));
    }
}

TEST(IconFormen, NurDasRechteckZaehlt) {
    const QRectF r(3, 4, 30, 20);
    for (const auto& e : VokamiIcons::alle()) {
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(e.form(r), e.form(r));
        // A zero-size rectangle puts every point at its origin.
        const QPainterPath null = e.form(QRectF(7, 9, 0, 0));
        for (int i = 0; i < null.elementCount(); ++i) {
            EXPECT_NEAR(null.elementAt(i).x, 7, 1e-9);
            EXPECT_NEAR(null.elementAt(i).y, 9, 1e-9);
        }
    }
    EXPECT_EQ(VokamiIcons::alle().size(), 11);
    EXPECT_EQ(teilpfadElemente(IconCopy::path(QRectF(0, 0, 24, 24))).size(), 2);
}

// Each icon at the sizes and line widths its callers use (status panel 16/1.7 and
// 14/1.6, settings 30/1.8, gallery 26/1.9 and 60/2), and stretched.
TEST(IconFormen, Bilder) {
    auto formen = VokamiIcons::alle();
    formen.append(VokamiIcons::Eintrag{QStringLiteral("IconPokal"), &IconPokal::path});
    for (const auto& e : formen) {
        SCOPED_TRACE(e.name.toStdString());
        QImage bild(QSize(240, 76), QImage::Format_ARGB32_Premultiplied);
        bild.fill(QColor(22, 25, 32));
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        const auto strich = [&](const QRectF& r, double breite) {
            p.setPen(
                QPen(QColor(125, 214, 255), breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(e.form(r));
        };
        strich(QRectF(8, 30, 14, 14), 1.6);
        strich(QRectF(30, 29, 16, 16), 1.7);
        strich(QRectF(54, 25, 26, 26), 1.9);
        strich(QRectF(88, 23, 30, 30), 1.8);
        strich(QRectF(126, 8, 60, 60), 2);
        strich(QRectF(194, 26, 40, 24), 1.7);
        p.end();
        const auto v =
            BildVergleich::pruefe(bild, QStringLiteral("icon-") + e.name.mid(4).toLower());
        EXPECT_TRUE(v.gleich) << v.meldung.toStdString();
    }
}
