// Reference images of the HUD styles, the HUD preview, the orb pill and the island. The
// painters are pure functions of their inputs, so fixed inputs give the same pixels on every
// run.
#include "Hilfen/BildVergleich.h"
#include "Hilfen/StehendeWoerter.h"
#include "Vokami/Overlays/HUD/HUDAltViz.h"
#include "Vokami/Overlays/HUD/HUDVorschau.h"
#include "Vokami/Overlays/Live/NotchInselMaler.h"
#include "Vokami/Overlays/Live/OrbPilleMaler.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

const QColor akzent(QStringLiteral("#4da6ff"));

// Compares one image with the reference of that name. A mismatch is reported without ending the
// test, so the remaining images of a loop are still checked.
void erwarteGleich(const QImage& bild, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    const auto e = BildVergleich::pruefe(bild, name);
    EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
}

// The wave look on the left, the ring look on the right, on the HUD's dark plate.
QImage stilBild(HUDStil stil) {
    // The size of one half; the image holds two of them side by side.
    const QSizeF canvas(320, 150);
    QImage bild(QSize(640, 150), QImage::Format_ARGB32_Premultiplied);
    bild.fill(QColor(14, 18, 26));
    QPainter p(&bild);
    // seite serves as position and as morph progress: 0 draws the wave at x = 0, 1 the ring at x =
    // 320.
    for (int seite = 0; seite < 2; ++seite) {
        // Gives the second half a fresh painter state, whatever the first drawing left set.
        p.save();
        p.translate(seite * 320, 0);
        HUDAltViz{stil, double(seite), 0.55, 812.4, HUDPalette(akzent)}.male(p, canvas);
        p.restore();
    }
    return bild;
}

// Runs any painter on an opaque grey ground, so translucent parts mix with a known colour. The
// callback is called before the function returns, so the lambdas below may capture loop variables
// by reference.
QImage wortBild(QSizeF groesse, const std::function<void(QPainter&)>& male) {
    QImage bild(groesse.toSize(), QImage::Format_ARGB32_Premultiplied);
    bild.fill(QColor(40, 44, 52));
    QPainter p(&bild);
    male(p);
    return bild;
}

// Places the words with the island painter's own band width and font size, so the test follows if
// those change.
QList<WortBandEintrag> inselWoerter(const QString& text) {
    return stehendeWoerter(text, NotchInselMaler::bandBreite, NotchInselMaler::schriftGroesse);
}

} // namespace

TEST(HUDStilBilder, JederStil) {
    for (HUDStil stil : HUDStil::alle()) {
        // HUDAltViz draws nothing for this style, so its image would be the bare plate.
        if (stil == HUDStil::energie) continue;
        erwarteGleich(stilBild(stil), "stil-" + stil.rohwert());
    }
}

TEST(HUDStilBilder, Vorschau) {
    // Different moments of the simulated swing, at sizes 1, 1.5 (clipped) and 0.5.
    struct Fall {
        const char* name;
        HUDStil stil;
        double groesse;
        double t;
    };
    // The time is fixed per case, and with it the simulated level and morph. The area stays 400 x
    // 130 for every size, so a larger size enlarges the drawing and not the image.
    const Fall faelle[] = {
        {"vorschau-orbit", HUDStil::orbit, 1.0, 6.1},
        {"vorschau-flamme-gross", HUDStil::flamme, 1.5, 2.0},
        {"vorschau-energie-klein", HUDStil::energie, 0.5, 3.3},
    };
    for (const Fall& f : faelle)
        erwarteGleich(wortBild(QSizeF(400, 130),
                               [&](QPainter& p) {
                                   HUDVorschau::male(p, QSizeF(400, 130), f.stil, akzent, f.groesse,
                                                     f.t);
                               }),
                      f.name);
}

TEST(HUDStilBilder, OrbPille) {
    OrbPilleMaler::Bild laut;
    // 22 bars: six silent ones first, then a wave folded to 0 to 1, for example |sin(3.6)| = 0.44
    // for bar 6.
    for (int i = 0; i < 22; ++i)
        laut.balken.append(i < 6 ? 0 : std::abs(std::sin(i * 0.6)));
    laut.zeit = 1203.7;
    laut.solide = true;
    // Differs from the loud frame in the bars alone, so time and look cannot account for a
    // difference between the two images.
    OrbPilleMaler::Bild still = laut;
    still.balken = QList<double>(22, 0.0);
    // Keeps the bars of the loud frame but turns off the AI and aurora looks and the solid
    // material.
    OrbPilleMaler::Bild schlicht = laut;
    schlicht.aiAktiv = false;
    schlicht.auroraAktiv = false;
    schlicht.solide = false;
    const std::pair<const char*, OrbPilleMaler::Bild> faelle[] = {
        {"orbpille-laut", laut}, {"orbpille-still", still}, {"orbpille-schlicht", schlicht}};
    for (const auto& f : faelle)
        erwarteGleich(
            wortBild(QSizeF(360, 160),
                     [&](QPainter& p) { OrbPilleMaler::male(p, QSizeF(360, 160), f.second); }),
            f.first);
}

TEST(HUDStilBilder, Insel) {
    NotchInselMaler::Bild leer;
    leer.zeit = 1203.7;
    NotchInselMaler::Bild halb = leer;
    // Stops the opening half-way, a state between the closed and the open island.
    halb.offen = 0.5;
    NotchInselMaler::Bild worte = leer;
    // The flag and the word list are separate fields, so both are set for a frame with words.
    worte.leer = false;
    worte.woerter = inselWoerter(QStringLiteral("Die Insel zeigt die neuesten Worte"));
    // Copied after the words were filled in, so this frame shows the same text without the two
    // effects.
    NotchInselMaler::Bild schlicht = worte;
    schlicht.aiAktiv = false;
    schlicht.auroraAktiv = false;
    const std::pair<const char*, NotchInselMaler::Bild> faelle[] = {{"insel-leer", leer},
                                                                    {"insel-oeffnend", halb},
                                                                    {"insel-woerter", worte},
                                                                    {"insel-schlicht", schlicht}};
    for (const auto& f : faelle)
        erwarteGleich(
            wortBild(QSizeF(560, 90),
                     [&](QPainter& p) { NotchInselMaler::male(p, QSizeF(560, 90), f.second); }),
            f.first);
}
