// A frame painted through Malfaden: on a pool thread, finished when the call returns, the
// same pixels as painting directly; nested calls and failures never leave the caller hanging.
#include "Vokami/Malen/Raster/Malfaden.h"

#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Enough antialiased fill for Qt to hand it to its pool when painted off the pool.
void maleKreise(QImage& bild) {
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 180, 255, 200), 3.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i)
        p.drawEllipse(QPointF(120 + 3.3 * i, 80 - 1.7 * i), 70 - 4.1 * i, 50 + 2.3 * i);
}

} // namespace

TEST(Malfaden, GleichesBildAufEinemPoolFaden) {
    QImage direkt(QSize(240, 160), QImage::Format_ARGB32_Premultiplied);
    direkt.fill(Qt::transparent);
    maleKreise(direkt);

    QImage ueberFaden = direkt;
    ueberFaden.fill(Qt::transparent);
    bool aufPool = false;
    Malfaden::male([&] {
        aufPool = QThreadPool::globalInstance()->contains(QThread::currentThread());
        maleKreise(ueberFaden);
    });
    EXPECT_TRUE(aufPool);
    EXPECT_EQ(ueberFaden, direkt);
}

TEST(Malfaden, VerschachteltUndMitFehler) {
    // A painter that itself paints through Malfaden runs in place instead of waiting for a
    // second pool thread; an exception comes back to the caller, and the pool stays usable.
    const QThread* aussen = nullptr;
    const QThread* innen = nullptr;
    Malfaden::male([&] {
        aussen = QThread::currentThread();
        Malfaden::male([&] { innen = QThread::currentThread(); });
    });
    EXPECT_EQ(innen, aussen);

    EXPECT_THROW(Malfaden::male([] { throw std::runtime_error("kaputt"); }), std::runtime_error);
    bool danach = false;
    Malfaden::male([&] { danach = true; });
    EXPECT_TRUE(danach);
}
