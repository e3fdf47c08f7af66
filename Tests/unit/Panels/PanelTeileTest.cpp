// The small shared pieces: render-mode rule, hover badge placement, logo, pictograms and
// the floating panel's card.
#include "Hilfen/BildVergleich.h"
#include "Vokami/Malen/Palette.h"
#include "Vokami/Malen/Renderlauf.h"
#include "Vokami/Panels/HoverInfo.h"
#include "Vokami/Panels/Logo.h"
#include "Vokami/Panels/PanelGlasKarte.h"
#include "Vokami/Panels/Piktogramme.h"
#include "Vokami/Panels/RenderModus.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

struct Variable {
    QByteArray name;
    std::optional<QByteArray> alt;
    Variable(const char* n, std::optional<QByteArray> wert)
        : name(n) {
        if (qEnvironmentVariableIsSet(n)) alt = qgetenv(n);
        if (wert)
            qputenv(n, *wert);
        else
            qunsetenv(n);
    }
    ~Variable() {
        if (alt)
            qputenv(name.constData(), *alt);
        else
            qunsetenv(name.constData());
    }
};

} // namespace

TEST(RenderModus, NurDieWahlDesRendernsZaehlt) {
    // A variable's name alone never makes a render run.
    const Variable v("VOKAMI_RENDER_UILANG", QByteArray("de"));
    EXPECT_FALSE(istRenderModus());
    Renderlauf::setzeAktiv(true);
    EXPECT_TRUE(istRenderModus());
    Renderlauf::setzeAktiv(false);
    EXPECT_FALSE(istRenderModus());
}

TEST(HoverInfo, BadgeStehtZentriertUeberOderUnterDemKnopf) {
    const QRectF knopf(100, 200, 16, 16);
    const QRectF oben = HoverInfo::badge(knopf, QStringLiteral("Verlauf"), false);
    EXPECT_DOUBLE_EQ(oben.top(), 176);
    EXPECT_DOUBLE_EQ(oben.center().x(), knopf.center().x());
    EXPECT_LT(oben.bottom(), knopf.top());
    const QRectF unten = HoverInfo::badge(knopf, QStringLiteral("Verlauf"), true);
    EXPECT_DOUBLE_EQ(unten.bottom(), 240);
    EXPECT_GT(unten.top(), knopf.bottom());
    // A long text is neither wrapped nor cut: wider than the button, still centred.
    const QRectF lang = HoverInfo::badge(knopf, QStringLiteral("Ein recht langer Hinweis"), false);
    EXPECT_GT(lang.width(), 100);
    EXPECT_DOUBLE_EQ(lang.center().x(), knopf.center().x());
    // Inside a window it moves just enough to stay readable.
    const QRectF rand = HoverInfo::badge(QRectF(280, 200, 14, 14), QStringLiteral("Kopieren"),
                                         false, QRectF(0, 0, 300, 400));
    EXPECT_DOUBLE_EQ(rand.right(), 296);
    // A 20-point icon grows to 23.6 points about its centre; at rest nothing changes.
    const QRectF zwanzig(0, 0, 20, 20);
    EXPECT_NEAR(HoverInfo::skalierung(zwanzig, 1).mapRect(zwanzig).width(), 23.6, 1e-9);
    EXPECT_EQ(HoverInfo::skalierung(zwanzig, 0).mapRect(zwanzig), zwanzig);
    EXPECT_EQ(HoverInfo::aufgehellt(QColor(10, 20, 30), 0), QColor(10, 20, 30));
}

TEST(Logo, MenueLeisteIcon) {
    const auto normal = Logo::menueLeisteIcon(18, false);
    const auto gruen = Logo::menueLeisteIcon(18, true);
    ASSERT_TRUE(normal && gruen);
    EXPECT_EQ(normal->size(), QSize(36, 36));
    EXPECT_EQ(normal->devicePixelRatio(), 2);
    // The middle bar at the centre: black in the plain image, green in the other.
    const QColor n = normal->pixelColor(18, 18), g = gruen->pixelColor(18, 18);
    EXPECT_EQ(n.alpha(), 255);
    EXPECT_EQ(n.rgb() & 0xFFFFFF, 0u);
    EXPECT_EQ(g.rgba(), QColor::fromRgbF(0.3f, 0.8f, 0.45f).rgba());
    EXPECT_EQ(Logo::menueLeisteIcon(18, false, Qt::white)->pixel(18, 18), QColor(Qt::white).rgba());
}

TEST(PanelTeile, Bilder) {
    QImage bild(QSize(420, 200), QImage::Format_ARGB32_Premultiplied);
    bild.fill(QColor(40, 70, 120));
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    PanelGlasKarte::male(p, QRectF(20, 20, 200, 130), true);
    Logo::maleOrb(p, QRectF(40, 40, 52, 52));
    Logo::maleOrb(p, QRectF(110, 56, 20, 20));
    double x = 240;
    for (const char* s :
         {"questionmark.circle", "book", "text.bubble", "clock", "flame.fill", "mic.circle.fill"}) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(Piktogramme::male(p, QString::fromLatin1(s), QRectF(x, 30, 15, 15),
                                      QColor(125, 214, 255)));
        x += 24;
    }
    HoverInfo::maleBadge(p, QRectF(300, 150, 16, 16), QStringLiteral("Einstellungen"), false);
    EXPECT_FALSE(
        Piktogramme::male(p, QStringLiteral("gibt.es.nicht"), QRectF(0, 0, 9, 9), Qt::red));
    p.end();
    const auto v = BildVergleich::pruefe(bild, QStringLiteral("panel-teile"));
    EXPECT_TRUE(v.gleich) << v.meldung.toStdString();
    EXPECT_TRUE(Piktogramme::datei(QStringLiteral("gibt.es.nicht")).isEmpty());
}

// A line pictogram placed between pixels lands on whole pixels, unscaled: the same
// pixels as at the nearest whole position, never a blurred copy.
TEST(PanelTeile, PiktogrammAufGanzenPixeln) {
    // massstab: a scaled painter; verhaeltnis: a high-density image, as the renders use.
    const auto male = [](QPointF ort, double massstab, double verhaeltnis = 1) {
        QImage bild(QSize(64, 64), QImage::Format_ARGB32_Premultiplied);
        bild.setDevicePixelRatio(verhaeltnis);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        p.scale(massstab, massstab);
        EXPECT_TRUE(Piktogramme::male(p, QStringLiteral("gearshape"), QRectF(ort, QSizeF(16, 16)),
                                      Qt::white));
        p.end();
        bild.setDevicePixelRatio(1);
        return bild;
    };
    const QImage ganz = male({10, 11}, 1);
    EXPECT_EQ(male({10.4, 11.3}, 1), ganz);
    EXPECT_EQ(male({5.1, 5.3}, 2), male({5, 5.5}, 2));
    EXPECT_EQ(male({5.1, 5.3}, 1, 2), male({5, 5.5}, 2));
    // Where it belongs: the gear's pixels lie inside its field.
    int innen = 0, aussen = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (qAlpha(ganz.pixel(x, y)) > 0)
                ++(QRect(10, 11, 16, 16).contains(x, y) ? innen : aussen);
    EXPECT_GT(innen, 40);
    EXPECT_EQ(aussen, 0);
}

// Buttons and labels take the same pictograms as icons, sharp at both pixel ratios.
TEST(PanelTeile, PiktogrammAlsIcon) {
    for (const char* s : {"trash", "folder", "folder.open", "plus.circle", "minus.circle"}) {
        SCOPED_TRACE(s);
        const QIcon icon = Piktogramme::icon(QString::fromLatin1(s), Qt::white, 16);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
        const QPixmap doppelt = icon.pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(doppelt.size(), QSize(32, 32));
        EXPECT_EQ(doppelt.devicePixelRatio(), 2.0);
    }
    EXPECT_TRUE(Piktogramme::icon(QStringLiteral("gibt.es.nicht"), Qt::white, 16).isNull());
}

// The tray's colour is unknown: every variant of the tray image stands out on a light
// and on a dark tray (graphics contrast of 3:1 or more along the whole orb).
TEST(PanelTeile, TraysymbolAufHellUndDunkel) {
    for (const QColor hintergrund :
         {QColor(Qt::white), QColor(240, 240, 240), QColor(Qt::black), QColor(48, 48, 52)}) {
        for (const bool dsgvo : {false, true}) {
            for (const QColor vorlage : {QColor(Qt::black), QColor(236, 236, 240)}) {
                SCOPED_TRACE(hintergrund.name().toStdString() + (dsgvo ? " dsgvo " : " ") +
                             vorlage.name().toStdString());
                const auto bild = Logo::menueLeisteIcon(18, dsgvo, vorlage);
                ASSERT_TRUE(bild);
                int deutlich = 0;
                for (int y = 0; y < bild->height(); ++y)
                    for (int x = 0; x < bild->width(); ++x) {
                        const QColor c = bild->pixelColor(x, y);
                        if (c.alpha() < 200) continue;
                        if (Palette::kontrast(Palette::ueber(c, hintergrund), hintergrund) >= 3)
                            ++deutlich;
                    }
                // The line alone covers well over a hundred of the 36 × 36 pixels.
                EXPECT_GE(deutlich, 100);
            }
        }
    }
}
