// Glass surfaces and the logo orb: reference images and the render-mode rule.
#include "Hilfen/BildVergleich.h"
#include "Vokami/Malen/Renderlauf.h"
#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"
#include "Vokami/Overlays/Gemeinsam/VokamiOrbPfad.h"
#include "Vokami/Overlays/Glas/GlasFlaeche.h"
#include "Vokami/Overlays/Glas/GlasKarte.h"
#include "Vokami/Overlays/Glas/GlasStil.h"

#include <QPainter>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// A busy backdrop, so translucent fills show what they let through.
void hintergrund(QImage& bild) {
    QPainter p(&bild);
    QLinearGradient v(0, 0, bild.width(), bild.height());
    v.setColorAt(0, QColor("#2E6FD8"));
    v.setColorAt(1, QColor("#D85C8A"));
    p.fillRect(bild.rect(), v);
    p.setPen(QPen(QColor(255, 255, 255, 120), 3));
    // The lines start a full image height to the left because they run as far right as they run
    // down. At 420 x 150 the first one goes from x = -150 at the top to the bottom left corner, so
    // the lower left gets stripes too.
    for (int x = -bild.height(); x < bild.width(); x += 24)
        p.drawLine(x, 0, x + bild.height(), bild.height());
}

// Sets an environment variable for one scope, or removes it when wert is null, and puts the former
// state back at the end. The initialisers read the old value before the body overwrites it. Only
// the pointer to the name is kept, so the name must outlive the object; the string literals used
// here do.
struct GlasUmgebung {
    const char* name;
    QByteArray alt;
    // Tells a variable that was set but empty from one that was not set: qgetenv gives an empty
    // array for both, and restoring must not turn one into the other.
    bool gesetzt;
    explicit GlasUmgebung(const char* n, const char* wert)
        : name(n)
        , alt(qgetenv(n))
        , gesetzt(qEnvironmentVariableIsSet(n)) {
        if (wert)
            qputenv(n, wert);
        else
            qunsetenv(n);
    }
    ~GlasUmgebung() {
        if (gesetzt)
            qputenv(name, alt);
        else
            qunsetenv(name);
    }
};

} // namespace

TEST(GlasBilder, Karte) {
    QImage bild(QSize(420, 150), QImage::Format_ARGB32_Premultiplied);
    hintergrund(bild);
    QPainter p(&bild);
    GlasKarte::male(p, QRectF(20, 20, 180, 110), 14, Qt::blue, true);
    GlasKarte::male(p, QRectF(220, 20, 180, 110), 14, Qt::blue, false);
    p.end();
    const auto e = BildVergleich::pruefe(bild, "glas-karte");
    EXPECT_TRUE(e.gleich) << e.meldung.toStdString();

    // Radius 0: square corners, still the rim.
    QImage eckig(QSize(60, 40), QImage::Format_ARGB32_Premultiplied);
    eckig.fill(Qt::black);
    QPainter q(&eckig);
    GlasKarte::male(q, QRectF(0, 0, 60, 40), 0, Qt::blue, false);
    q.end();
    // The black ground would darken a translucent fill, so an exact match in the middle also shows
    // that the card without the active look is opaque.
    EXPECT_EQ(eckig.pixel(30, 20), GlasStil::karte().rgb());
    // A rounded corner would leave this pixel black.
    EXPECT_NE(eckig.pixelColor(0, 0), Qt::black);
}

TEST(GlasBilder, FlaecheUndRenderModus) {
    {
        // Render variables alone (the language override of a normal start) change nothing.
        const GlasUmgebung sprache("VOKAMI_RENDER_UILANG", "en");
        const GlasUmgebung diff("VOKAMI_RENDER_DIFF", "/tmp/x.png");
        EXPECT_FALSE(GlasFlaeche::erzwingeSolide());
        EXPECT_EQ(GlasFlaeche::fuellung(GlasFlaeche::Material::fensterHintergrund, false),
                  GlasStil::fenster());
        EXPECT_LT(GlasFlaeche::fuellung(GlasFlaeche::Material::fensterHintergrund, true).alpha(),
                  255);
    }
    // A render run forces the solid look.
    Renderlauf::setzeAktiv(true);
    // The flag outlives this test's objects, so the guard clears it on every way out; tests that
    // run later in the same process would otherwise get the solid look.
    const auto zurueck = qScopeGuard([] { Renderlauf::setzeAktiv(false); });
    EXPECT_TRUE(GlasFlaeche::erzwingeSolide());
    EXPECT_EQ(GlasFlaeche::fuellung(GlasFlaeche::Material::unterFenster, true),
              GlasStil::fenster());

    GlasFlaeche flaeche(GlasFlaeche::Material::unterFenster, true);
    flaeche.resize(40, 30);
    QImage bild(flaeche.size(), QImage::Format_ARGB32_Premultiplied);
    // The stripes lie under the widget, so the match at the centre shows that the widget covers
    // them with the opaque window colour although it was created as active.
    hintergrund(bild);
    flaeche.render(&bild);
    EXPECT_EQ(bild.pixel(20, 15), GlasStil::fenster().rgb());
}

TEST(GlasBilder, LogoOrb) {
    QImage bild(QSize(180, 110), QImage::Format_ARGB32_Premultiplied);
    bild.fill(QColor("#15181F"));
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor akzent = HexFarbe::farbe("#4FB4FF");
    const auto strich = [&](const QRectF& r, double breite) {
        QPen stift(akzent, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(stift);
        p.setBrush(Qt::NoBrush);
        p.drawPath(VokamiOrbPfad::pfad(r));
    };
    strich(QRectF(6, 43, 24, 24), 1.6);
    strich(QRectF(40, 10, 90, 90), 5);
    strich(QRectF(136, 40, 40, 20), 1.4); // not square: the circle stays round
    p.end();
    const auto e = BildVergleich::pruefe(bild, "logo-orb");
    EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
}
