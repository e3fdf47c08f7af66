// The demo film's frames as pictures: the backdrop, the rounded corners, which frames
// must match, the windows' widths, and approved references of one frame per look.
#include "Hilfen/BildVergleich.h"
#include "Vokami/Render/DemoAgent.h"
#include "Vokami/Render/DemoEinstellungen.h"
#include "Vokami/Render/DemoScene.h"
#include "Vokami/Render/DemoServer.h"
#include "Vokami/Render/RenderSchreiber.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage frame(qint64 i, qint64 n) {
    const DemoScene s = DemoScene::film(i, n);
    return RenderSchreiber::male(DemoScene::groesse, [&](QPainter& p) { s.male(p); });
}

} // namespace

TEST(DemoBilder, GroesseEckenUndMitte) {
    const QImage b = frame(5, 120);
    EXPECT_EQ(b.size(), QSize(1920, 1200));
    EXPECT_EQ(b.devicePixelRatio(), 2.0);
    for (const QPoint ecke : {QPoint(0, 0), QPoint(1919, 0), QPoint(0, 1199), QPoint(1919, 1199)})
        EXPECT_EQ(qAlpha(b.pixel(ecke)), 0) << ecke.x() << "," << ecke.y();
    EXPECT_EQ(qAlpha(b.pixel(960, 600)), 255);
    EXPECT_EQ(qAlpha(b.pixel(960, 2)), 255);
}

TEST(DemoBilder, GleicheFrames) {
    const QImage hinten = frame(0, 120);
    struct Fall {
        qint64 frame, total;
    };
    // Only the backdrop: the first frames of a scene at opacity 0, and frames outside.
    for (const Fall f : {Fall{72, 120}, Fall{96, 120}, Fall{120, 120}, Fall{130, 120},
                         Fall{-1, 120}, Fall{0, 0}, Fall{7, 0}}) {
        SCOPED_TRACE(testing::Message() << f.frame << "/" << f.total);
        EXPECT_EQ(frame(f.frame, f.total), hinten);
    }
    EXPECT_NE(frame(5, 120), hinten);
    EXPECT_EQ(frame(-30, -120), frame(30, 120));
    // The settings scene is one picture while fully opaque.
    EXPECT_EQ(frame(99, 120), frame(117, 120));
    // Every run the same pixels.
    EXPECT_EQ(frame(61, 120), frame(61, 120));
}

TEST(DemoBilder, FensterBreiten) {
    QImage leer(10, 10, QImage::Format_ARGB32_Premultiplied);
    leer.fill(Qt::transparent);
    QPainter p(&leer);
    const DemoScene s = DemoScene::film(0, 120);
    EXPECT_EQ(DemoAgent::male(p, {480, 300}, 0.5, s.schritte, s.antwort).width(), 716);
    EXPECT_EQ(DemoServer::male(p, {480, 300}, 0.2).width(), 736);
    EXPECT_EQ(DemoEinstellungen::male(p, {480, 300}).width(), 776);
    // The server window grows when the tool row comes in; it stays centred.
    const QRectF vorher = DemoServer::male(p, {480, 300}, 0.5);
    const QRectF nachher = DemoServer::male(p, {480, 300}, 0.51);
    EXPECT_GT(nachher.height(), vorher.height() + 16);
    EXPECT_NEAR(nachher.center().y(), vorher.center().y(), 1e-9);
    EXPECT_NEAR(nachher.center().x(), vorher.center().x(), 1e-9);
}

TEST(DemoBilder, Referenzen) {
    for (const int f : {8, 25, 36, 52, 61, 66, 85, 100}) {
        SCOPED_TRACE(f);
        const auto e = BildVergleich::pruefe(
            frame(f, 120), QStringLiteral("demo-%1").arg(f, 3, 10, QLatin1Char('0')));
        EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
    }
}
