// Widgets are painted only on the GUI thread. A painter on a widget handed to another
// thread ends the program in every build with tests, plain or not; images may be painted
// anywhere.
#include "Vokami/Malen/Raster/Widgetfaden.h"
#include "Vokami/Overlays/HUD/HUDAltViz.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// A widget whose paint event runs malen with its painter, on the GUI thread or, as a frame
// once was, on another thread while the paint event waits.
class Probe : public QWidget {
public:
    explicit Probe(bool andererFaden)
        : andererFaden_(andererFaden) {
        resize(320, 150);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const auto malen = [&] {
            HUDAltViz{HUDStil::iris, 0.4, 0.5, 812.4, HUDPalette(QColor(77, 166, 255))}.male(
                p, QSizeF(size()));
        };
        if (!andererFaden_) {
            malen();
            return;
        }
        std::thread faden(malen);
        faden.join();
    }

private:
    bool andererFaden_;
};

} // namespace

TEST(WidgetfadenDeathTest, WidgetAufAnderemFadenBrichtAb) {
    ASSERT_TRUE(Widgetfaden::aktiv()) << "the test build checks the painting thread";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Probe(true).grab(), "widget is painted off the GUI thread");
}

TEST(Widgetfaden, WidgetAufGuiFadenUndBildAufJedemFaden) {
    EXPECT_FALSE(Probe(false).grab().toImage().isNull());
    QImage bild(QSize(320, 150), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    std::thread faden([&] {
        QPainter p(&bild);
        HUDAltViz{HUDStil::iris, 0.4, 0.5, 812.4, HUDPalette(QColor(77, 166, 255))}.male(
            p, QSizeF(bild.size()));
    });
    faden.join();
    EXPECT_NE(bild.pixel(160, 75), 0u);
}
