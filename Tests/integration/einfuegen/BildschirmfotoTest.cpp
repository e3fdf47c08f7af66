/*
 * Takes pictures of real windows on the X11 test display and checks their size and colours. Each
 * test shows a widget, makes it the active window and then runs the capture actions, which work on
 * whatever window is in front. Covered are the raw picture and its JPEG, the whole screen in place
 * of a very narrow window, and the result for a window with nothing to read.
 */
#include "Fakes/FakeBarrierefreiheit.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/EchterFremdzugriff.h"
#include "Hilfen/X11Test.h"
#include "Vokami/Fremdzugriff/Aktionen.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
const QColor farbe(30, 120, 220);

// Left half the known colour, right half noise (so its JPEG is not trivially small).
class Farbfenster : public QWidget {
public:
    Farbfenster() {
        // Drawn once and kept, so every repaint shows the same noise. At 200 x 300 it fills the
        // right half of the 400 x 300 window without scaling.
        rauschen_ = QImage(200, 300, QImage::Format_RGB32);
        for (int y = 0; y < rauschen_.height(); ++y)
            for (int x = 0; x < rauschen_.width(); ++x)
                rauschen_.setPixel(x, y, QRandomGenerator::global()->generate());
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), farbe);
        // Subtracting instead of halving again covers odd widths too: 401 gives 200 + 201.
        p.drawImage(QRect(width() / 2, 0, width() - width() / 2, height()), rauschen_);
    }

private:
    QImage rauschen_;
};

// Compares each channel by itself; a tolerance of 0 demands the exact colour.
bool aehnlich(QColor a, QColor b, int toleranz) {
    return std::abs(a.red() - b.red()) <= toleranz && std::abs(a.green() - b.green()) <= toleranz &&
           std::abs(a.blue() - b.blue()) <= toleranz;
}
} // namespace

TEST(Bildschirmfoto, FensterInBekannterFarbeKommtAlsDieseFarbeAn) {
    FakeBarrierefreiheit ax;
    EchterFremdzugriff echt(ax);
    Farbfenster fenster;
    fenster.resize(400, 300);
    fenster.show();
    ASSERT_TRUE(X11Test::aktiviere(fenster.winId()));
    QImage bild;
    // An active window may not be painted yet, so the capture is repeated until the point (50,
    // 150), in the plain left half, has the exact colour.
    ASSERT_TRUE(warteBis([&] {
        bild = warteAufAufgabe(Aktionen::screenshot(echt.zugriff)).value_or(QImage());
        return !bild.isNull() && aehnlich(bild.pixelColor(50, 150), farbe, 0);
    }));
    EXPECT_EQ(bild.size(), QSize(400, 300));

    const auto jpeg = warteAufAufgabe(Aktionen::fensterShotKompakt(echt.zugriff));
    // Two layers: the outer optional is empty if the task did not finish in time, the inner one if
    // the action gave no picture.
    ASSERT_TRUE(jpeg && *jpeg);
    QByteArray bytes = **jpeg;
    QBuffer puffer(&bytes);
    QImageReader leser(&puffer, "jpeg");
    const QImage dekodiert = leser.read();
    EXPECT_EQ(dekodiert.size(), QSize(400, 300));
    // JPEG is lossy, so a few steps of difference per channel are allowed here, unlike in the raw
    // picture.
    EXPECT_TRUE(aehnlich(dekodiert.pixelColor(50, 150), farbe, 8))
        << dekodiert.pixelColor(50, 150).name().toStdString();
}

TEST(Bildschirmfoto, SchmalesFensterGibtDenGanzenBildschirm) {
    FakeBarrierefreiheit ax;
    EchterFremdzugriff echt(ax);
    QWidget schmal;
    schmal.setFixedSize(40, 200);
    schmal.show();
    ASSERT_TRUE(X11Test::aktiviere(schmal.winId()));
    // The size is that of the test display, not of the window, which is only 40 pixels wide.
    EXPECT_EQ(warteAufAufgabe(Aktionen::screenshot(echt.zugriff)).value_or(QImage()).size(),
              QSize(1280, 800));
}

// A front window of one flat colour gives a picture too small to read: the capture worked,
// and the reason says so rather than blaming the session.
TEST(Bildschirmfoto, LeeresFensterIstNichtsLesbaresKeinFehlendesBild) {
    FakeBarrierefreiheit ax;
    EchterFremdzugriff echt(ax);
    QWidget leer;
    leer.setAutoFillBackground(true);
    QPalette p = leer.palette();
    p.setColor(QPalette::Window, farbe);
    leer.setPalette(p);
    leer.resize(400, 300);
    leer.show();
    ASSERT_TRUE(X11Test::aktiviere(leer.winId()));
    // Waits until the window is really painted, so that the verdict below is about the flat colour
    // and not about a window still missing from the screen.
    ASSERT_TRUE(warteBis([&] {
        const QImage bild = warteAufAufgabe(Aktionen::screenshot(echt.zugriff)).value_or(QImage());
        return !bild.isNull() && bild.size() == QSize(400, 300) &&
               aehnlich(bild.pixelColor(200, 150), farbe, 0);
    }));
    const auto foto = warteAufAufgabe(Aktionen::fensterfoto(echt.zugriff));
    ASSERT_TRUE(foto.has_value());
    EXPECT_EQ(foto->art, Fensterfoto::Art::nichtsLesbar);
    EXPECT_TRUE(foto->jpeg.isEmpty());
}
