// One enormous word in the live transcript: the band lays out, draws and blurs only what
// it can show, and that looks exactly as the whole word would.
#include "Vokami/Overlays/Live/LiveBoxMaler.h"
#include "Vokami/Overlays/Live/WortBand.h"
#include "Vokami/Overlays/Live/WortBandVerlauf.h"
#include "Vokami/Overlays/Live/WortView.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr double langeBreite = LiveBoxMaler::bandBreite;
constexpr double langeGroesse = LiveBoxMaler::schriftGroesse;

QImage langesWortBand(const QList<WortBandEintrag>& woerter, double zeit) {
    QImage b(QSize(int(langeBreite) + 20, 60), QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::black);
    QPainter p(&b);
    WortBand{woerter, false, zeit, langeBreite, langeGroesse, true}.male(p, {10, 10});
    return b;
}

} // namespace

// The cut keeps the word's right end, never splits a character, leaves short words whole,
// and stays small whatever the length.
TEST(WortBandLangesWort, SichtbarBehaeltDasRechteEnde) {
    const QString emoji = QStringLiteral("\U0001F600");
    struct Fall {
        const char* name;
        QString text;
        bool gekuerzt;
    };
    const Fall faelle[] = {
        {"kurz", QStringLiteral("Diktat"), false},
        {"unter der Grenze, auch breiter als das Band", QString(40, QChar(u'm')), false},
        {"ein MiB Buchstaben", QString(1 << 20, QChar(u'x')), true},
        {"ein MiB Ersatzpaare", emoji.repeated((1 << 20) / 2), true},
        {"ungerade Ersatzpaare", QStringLiteral("a") + emoji.repeated(100000), true},
        {"ohne Breite", QString(1 << 20, QChar(0x200B)), true},
    };
    const QFontMetricsF fm(WortView::schrift(langeGroesse));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString s = WortBand::sichtbar(f.text, langeBreite, langeGroesse);
        EXPECT_TRUE(f.text.endsWith(s));
        EXPECT_FALSE(s.front().isLowSurrogate()) << "a character cut in half";
        if (!f.gekuerzt) {
            EXPECT_EQ(s, f.text);
            continue;
        }
        EXPECT_LT(s.size(), 20000) << "bounded, however long the word";
        if (s.front() != QChar(0x200B)) {
            EXPECT_GE(fm.horizontalAdvance(s), langeBreite) << "still fills the band";
        }
    }
}

// A 1 MiB word behind the newest one, entering, changing and standing: what the layout
// keeps of it is small, the frames do not depend on how long the word is beyond what the
// band shows, and the word still fills the band up to its faded left edge.
TEST(WortBandLangesWort, RiesigesWortZeichnetWieSeinSichtbaresEnde) {
    const QString riesig =
        QStringLiteral("Anfang") + QString(1 << 20, QChar(u'w')) + QStringLiteral("Ende");
    const QString vonHand = riesig.right(5000);
    const auto frame = [&](const QString& wort, double zeit) {
        WortBandVerlauf verlauf(langeBreite, langeGroesse);
        verlauf.aktualisiere({{1, wort}, {2, QStringLiteral("danach")}}, 0);
        const QList<WortBandEintrag> e = verlauf.eintraege(zeit);
        for (const WortBandEintrag& w : e)
            EXPECT_LT(w.text.size(), 20000) << "the layout keeps only what is seen";
        return langesWortBand(e, zeit);
    };
    for (const double zeit : {0.05, 0.2, 3.0}) {
        SCOPED_TRACE(zeit);
        EXPECT_EQ(frame(riesig, zeit), frame(vonHand, zeit));
    }
    const QImage stehend = frame(riesig, 3.0);
    const auto tinte = [&](double von, double bis) {
        int n = 0;
        for (int x = 10 + int(von * langeBreite); x < 10 + int(bis * langeBreite); ++x)
            for (int y = 10; y < 50; ++y)
                n += qGray(stehend.pixel(x, y)) > 60;
        return n;
    };
    EXPECT_GT(tinte(0.15, 0.35), 0) << "the word reaches the band's left part";
    EXPECT_GT(tinte(0.35, 0.7), 0);
}
