// Reference images of the live pill and its parts.
#include "Hilfen/BildVergleich.h"
#include "Hilfen/StehendeWoerter.h"
#include "Vokami/Overlays/Live/LiveBoxMaler.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage maleLive(const LiveBoxBild& b) {
    QImage bild(QSize(680, 200), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    LiveBoxMaler::male(p, QSizeF(bild.size()), b);
    return bild;
}

QList<WortBandEintrag> liveWoerter(const QString& text) {
    return stehendeWoerter(text, LiveBoxMaler::bandBreite, LiveBoxMaler::schriftGroesse);
}

} // namespace

TEST(LiveBilder, Pille) {
    struct Fall {
        const char* name;
        LiveBoxBild bild;
    };
    LiveBoxBild mitWorten;
    mitWorten.woerter =
        liveWoerter(QStringLiteral("Ich diktiere gerade einen ziemlich langen Satz in "
                                   "das kleine Fenster am unteren Rand"));
    mitWorten.leer = false;
    mitWorten.zeit = 1203.7;
    mitWorten.solide = true;
    LiveBoxBild schlicht = mitWorten;
    schlicht.aiAktiv = false;
    schlicht.auroraAktiv = false;
    schlicht.solide = false;
    LiveBoxBild leer;
    leer.zeit = 1203.7;
    leer.solide = true;
    LiveBoxBild kurz = mitWorten;
    kurz.woerter = liveWoerter(QStringLiteral("Grüße aus 東京"));
    const Fall faelle[] = {
        {"pille-woerter", mitWorten},
        {"pille-schlicht", schlicht},
        {"pille-leer", leer},
        {"pille-kurz", kurz},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto e = BildVergleich::pruefe(maleLive(f.bild), f.name);
        EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
    }
}

// The window keeps images of the capsule's still parts: after a change of the panel's
// size or the glass, a frame looks exactly like one drawn afresh; the words keep moving.
TEST(LiveBilder, ZwischenbilderFolgenDemBild) {
    LiveBoxBild b;
    b.woerter = liveWoerter(QStringLiteral("eins zwei drei"));
    b.leer = false;
    struct Bild {
        QSize panel;
        bool solide;
        double zeit;
    };
    const Bild folge[] = {
        {{680, 200}, false, 10},  {{680, 200}, false, 10.5}, {{680, 200}, true, 11},
        {{700, 230}, true, 11.5}, {{701, 230}, true, 12},    {{680, 200}, false, 12.5},
    };
    LiveBoxMaler::Zwischenbilder zwischen;
    for (const Bild& f : folge) {
        b.solide = f.solide;
        b.zeit = f.zeit;
        QImage mitVorrat(f.panel, QImage::Format_ARGB32_Premultiplied);
        mitVorrat.fill(Qt::transparent);
        QPainter p(&mitVorrat);
        LiveBoxMaler::male(p, QSizeF(f.panel), b, zwischen);
        p.end();
        QImage frisch(f.panel, QImage::Format_ARGB32_Premultiplied);
        frisch.fill(Qt::transparent);
        QPainter q(&frisch);
        LiveBoxMaler::male(q, QSizeF(f.panel), b);
        q.end();
        ASSERT_EQ(mitVorrat, frisch) << f.panel.width() << " solide " << f.solide;
    }
    EXPECT_EQ(zwischen.koerper.erneuerungen(), 5);
}

// The aurora drifts too slowly to be drawn in every frame: over six frames at 60 a second it
// is drawn afresh only where its twentieth of a second changes, and each frame looks exactly
// like one drawn afresh at that moment.
TEST(LiveBilder, AuroraZwanzigMalProSekunde) {
    LiveBoxBild b;
    b.woerter = liveWoerter(QStringLiteral("eins zwei drei"));
    b.leer = false;
    const QSize panel(680, 200);
    LiveBoxMaler::Zwischenbilder zwischen;
    for (int i = 0; i < 6; ++i) {
        b.zeit = 10.01 + i / 60.0;
        QImage mitVorrat(panel, QImage::Format_ARGB32_Premultiplied);
        mitVorrat.fill(Qt::transparent);
        QPainter p(&mitVorrat);
        LiveBoxMaler::male(p, QSizeF(panel), b, zwischen);
        p.end();
        ASSERT_EQ(mitVorrat, maleLive(b)) << b.zeit;
    }
    EXPECT_EQ(zwischen.auroraBild.erneuerungen(), 2);
}
