// The achievements window paints its frames on a pool thread and lets its card enter as a
// moving picture of itself at rest: what reaches the window is what the painter draws.
#include "Vokami/Panels/ErfolgeView.h"
#include "Hilfen/PixelAbweichung.h"
#include "Vokami/Malen/Renderlauf.h"
#include "Vokami/Panels/ErfolgeMaler.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage erfolgeLeinwand(QSize groesse) {
    QImage b(groesse, QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    return b;
}

QImage erfolgeDirekt(const ErfolgeBild& b) {
    QImage bild = erfolgeLeinwand(ErfolgeMaler::fenster(b.still));
    QPainter p(&bild);
    ErfolgeMaler::male(p, b);
    return bild;
}

// A card as it looks once it has entered, with figures and one reached tile.
ErfolgeBild erfolgeBeispiel() {
    ErfolgeBild b;
    b.solide = true;
    b.werte = {12345, 4000, 8, 321};
    b.stand.roh = {12345, 4000, 8, 321};
    b.stand.spezial = {QStringLiteral("spz_nachteule")};
    return b;
}

// The rectangle of the pixels at least half as opaque as the most opaque: where the card
// stands, at any stage of its fade.
QRect erfolgeKarteIn(const QImage& bild) {
    int hoechste = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            hoechste = std::max(hoechste, qAlpha(bild.pixel(x, y)));
    QRect r;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (2 * qAlpha(bild.pixel(x, y)) > hoechste) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

// While the card enters it is drawn from one picture of it at rest, moved, grown and faded
// as the card itself: it stands where the card drawn directly stands, and at the end of the
// way the frame is the card's own.
TEST(ErfolgeEingang, EinBildDasWieDieKarteSteht) {
    ErfolgeMaler::Eingangsbilder bilder;
    ErfolgeBild b = erfolgeBeispiel();
    // The spring overshoots: a card a little beyond its place is drawn from the picture too.
    for (const double eingang : {0.2, 0.6, 1.04, 0.99, 1.0}) {
        SCOPED_TRACE(eingang);
        b.eingang = eingang;
        b.statistikAn = std::min(eingang, 1.0);
        QImage bild = erfolgeLeinwand(ErfolgeMaler::fenster(false));
        {
            QPainter p(&bild);
            ErfolgeMaler::male(p, b, &bilder);
        }
        EXPECT_EQ(bilder.erneuerungen, 1);
        const QImage frisch = erfolgeDirekt(b);
        const QRect soll = erfolgeKarteIn(frisch), ist = erfolgeKarteIn(bild);
        ASSERT_FALSE(soll.isEmpty());
        EXPECT_LE(std::abs(ist.left() - soll.left()), 1);
        EXPECT_LE(std::abs(ist.top() - soll.top()), 1);
        EXPECT_LE(std::abs(ist.right() - soll.right()), 1);
        EXPECT_LE(std::abs(ist.bottom() - soll.bottom()), 1);
        // At rest the pictures stand 1:1: only the rounding of their blends apart.
        if (eingang == 1.0) {
            EXPECT_LE(PixelAbweichung::vormultipliziert(bild, frisch), 3);
        }
    }
    // What the pictures show changes: they are made afresh.
    b.scroll = 40;
    QImage bild = erfolgeLeinwand(ErfolgeMaler::fenster(false));
    QPainter p(&bild);
    ErfolgeMaler::male(p, b, &bilder);
    EXPECT_EQ(bilder.erneuerungen, 2);
}

// The window's frames come from a pool thread through an image: a whole frame and a
// repaint of a part show the painter's pixels where the window shows them.
TEST(ErfolgeView, FensterZeigtDieBilderDesMalers) {
    // A still card: the same frame at every paint.
    struct Standbild {
        Standbild() { Renderlauf::setzeAktiv(true); }
        ~Standbild() { Renderlauf::setzeAktiv(false); }
    } standbild;
    {
        const auto speicher = Speicher::imSpeicher();
        StatistikSpeicher statistik{speicher, StatistikSpeicher::Rolle::erfassend};
        ErfolgeView view(statistik);
        QImage fenster = erfolgeLeinwand(view.size());
        view.render(&fenster, QPoint(), QRegion(view.rect()), QWidget::RenderFlags());
        const QImage soll = erfolgeDirekt(view.bild());
        ASSERT_EQ(fenster.size(), soll.size());
        // The first statistics strip painted on a thread differs from later ones by a few
        // units (Qt's caches are per thread), and the pool thread may be a fresh one.
        EXPECT_LE(PixelAbweichung::vormultipliziert(fenster, soll), 8);

        // A part, as a breath repaints it: only that part is painted, and as in the whole.
        const QRect teil(130, 180, 210, 90);
        QImage ausschnitt = erfolgeLeinwand(teil.size());
        view.render(&ausschnitt, QPoint(), QRegion(teil), QWidget::RenderFlags());
        EXPECT_LE(PixelAbweichung::vormultipliziert(ausschnitt, soll.copy(teil)), 8);
    }
}
