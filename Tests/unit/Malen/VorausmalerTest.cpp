// Painting ahead on a pool thread: the caller goes on while it runs, takes the result (or its
// failure) when it waits, and nothing outlives the painter.
#include "Vokami/Malen/Raster/Vorausmaler.h"

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

TEST(Vorausmaler, MaltAufDemPoolWaehrendDerAufruferWeitermacht) {
    Vorausmaler voraus;
    EXPECT_FALSE(voraus.warte()); // nothing begun

    QImage bild(QSize(64, 32), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QSemaphore los;
    bool aufPool = false;
    voraus.beginne([&] {
        aufPool = QThreadPool::globalInstance()->contains(QThread::currentThread());
        // Blocks until the caller, back from beginne, lets it go on.
        los.acquire();
        QPainter p(&bild);
        p.fillRect(QRect(8, 8, 16, 16), Qt::red);
    });
    los.release();
    EXPECT_TRUE(voraus.warte());
    EXPECT_TRUE(aufPool);
    EXPECT_EQ(bild.pixel(10, 10), QColor(Qt::red).rgba());
    EXPECT_FALSE(voraus.warte()); // taken once

    // The next painting starts only after the one before has ended.
    std::atomic<int> laufend{0};
    int zugleich = 0;
    for (int i = 0; i < 5; ++i)
        voraus.beginne([&] {
            zugleich = std::max(zugleich, ++laufend);
            QThread::msleep(2);
            --laufend;
        });
    voraus.warte();
    EXPECT_EQ(zugleich, 1);
}

TEST(Vorausmaler, FehlerErreichtDenWartendenUndDerEndeWartet) {
    Vorausmaler voraus;
    voraus.beginne([] { throw std::runtime_error("kaputt"); });
    EXPECT_THROW(voraus.warte(), std::runtime_error);
    bool danach = false;
    voraus.beginne([&] { danach = true; });
    EXPECT_TRUE(voraus.warte());
    EXPECT_TRUE(danach);

    // Gone while a painting runs: it waits for it, so the painting never outlives what it
    // paints into; a failure nobody takes any more ends there too.
    std::atomic<bool> fertig{false};
    {
        Vorausmaler kurz;
        QSemaphore begonnen;
        kurz.beginne([&] {
            begonnen.release();
            QThread::msleep(30);
            fertig = true;
        });
        begonnen.acquire();
    }
    EXPECT_TRUE(fertig);
    {
        Vorausmaler verloren;
        verloren.beginne([] { throw std::runtime_error("niemand"); });
    }
}
