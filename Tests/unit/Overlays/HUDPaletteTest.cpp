/*
 * Checks how a hex code becomes a colour and back, and how the HUD palette is derived from one
 * accent. Reading is tested with accepted and refused spellings, and writing with colours from
 * several sources. The derived colours are compared in hue, saturation and brightness, since the
 * rules are shifts and factors there. The default palette must match the one built from the parsed
 * default code, which ties both halves together.
 */
#include "Vokami/Overlays/HUD/HUDPalette.h"
#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"

#include <gtest/gtest.h>

namespace {
struct Hsb {
    double h, s, b;
};
// Qt reports the hue of a grey as -1; it becomes 0 here so that it can stand in the tables.
Hsb hsb(const QColor& c) {
    float h, s, v, a;
    c.getHsvF(&h, &s, &v, &a);
    return {h < 0 ? 0.0 : double(h), double(s), double(v)};
}
void erwarteRgb(const QColor& c, int r, int g, int b) {
    EXPECT_EQ(c.red(), r);
    EXPECT_EQ(c.green(), g);
    EXPECT_EQ(c.blue(), b);
    EXPECT_EQ(c.alpha(), 255);
}
} // namespace

TEST(HexFarbe, Lesen) {
    struct Fall {
        const char* code;
        bool lesbar;
    };
    // Spaces and tabs around the code are dropped, even the wide U+3000, but a line break is not.
    // After at most one # exactly six hexadecimal digits must follow.
    const Fall faelle[] = {
        {"#4FB4FF", true},       {"4FB4FF", true},     {"  #4FB4FF\t", true}, {"#4fb4ff", true},
        {"\u3000#4FB4FF", true}, {"#4FB4F", false},    {"#4FB4FFF", false},   {"##4FB4FF", false},
        {"#4FB4FG", false},      {"#4FB4FF\n", false}, {"", false},           {"#", false},
        {"#４FB4FF", false}, // full-width digit is no hexadecimal digit
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.code);
        const QColor c = HexFarbe::farbe(QString::fromUtf8(f.code));
        if (f.lesbar) {
            erwarteRgb(c, 79, 180, 255);
        } else {
            // The fallback is given in fractions and is not the default code: 79/255 is 0.3098,
            // which this tolerance already tells from 0.31.
            EXPECT_NEAR(c.redF(), 0.31, 1e-4);
            EXPECT_NEAR(c.greenF(), 0.71, 1e-4);
            EXPECT_NEAR(c.blueF(), 1.0, 1e-4);
        }
    }
}

TEST(HexFarbe, Schreiben) {
    EXPECT_EQ(HexFarbe::hex(HexFarbe::farbe("#4FB4FF")), "#4FB4FF");
    EXPECT_EQ(HexFarbe::hex(HexFarbe::farbe("#0a0b0c")), "#0A0B0C");
    // One half lands on 128, hence 80 and not 7F.
    EXPECT_EQ(HexFarbe::hex(QColor::fromRgbF(0.5f, 0.5f, 0.5f)), "#808080");
    EXPECT_EQ(HexFarbe::hex(QColor()), "#FFFFFF");
    EXPECT_EQ(HexFarbe::hex(QColor::fromHsvF(0.0f, 1.0f, 1.0f)), "#FF0000");
}

TEST(HUDPalette, Ableitung) {
    struct Fall {
        const char* name;
        QColor akzent;
        Hsb mitte, hell, glow2;
    };
    // mitte takes 0.8 of the saturation and adds 0.12 brightness, hell 0.4 and 0.32, glow2 0.9 and
    // 0.05 with the hue moved on by 0.04. Brightness stops at 1, as blue shows, and the hue wraps:
    // 0.98 + 0.04 gives 0.02.
    const Fall faelle[] = {
        {"blau",
         QColor::fromRgbF(0, 0, 1),
         {2.0 / 3, 0.8, 1.0},
         {2.0 / 3, 0.4, 1.0},
         {2.0 / 3 + 0.04, 0.9, 1.0}},
        {"schwarz", QColor::fromRgbF(0, 0, 0), {0, 0, 0.12}, {0, 0, 0.32}, {0, 0, 0.05}},
        {"Farbton 0.98 wickelt",
         QColor::fromHsvF(0.98f, 0.5f, 0.5f),
         {0.98, 0.4, 0.62},
         {0.98, 0.2, 0.82},
         {0.02, 0.45, 0.55}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const HUDPalette p(f.akzent);
        EXPECT_EQ(p.rand, f.akzent);
        // Compared as RGB values because the last accent is given in HSV, and QColor's own
        // comparison also looks at the colour model.
        EXPECT_EQ(p.glow1.rgba(), f.akzent.toRgb().rgba());
        for (auto [ist, soll] :
             {std::pair{hsb(p.mitte), f.mitte}, {hsb(p.hell), f.hell}, {hsb(p.glow2), f.glow2}}) {
            // Black has no hue, so there is nothing to compare.
            if (soll.s > 0) {
                EXPECT_NEAR(ist.h, soll.h, 2e-3);
            }
            EXPECT_NEAR(ist.s, soll.s, 2e-3);
            EXPECT_NEAR(ist.b, soll.b, 2e-3);
        }
        for (const QColor& c : {p.mitte, p.hell, p.glow1, p.glow2})
            EXPECT_EQ(c.alpha(), 255);
    }
}

TEST(HUDPalette, StandardIstDerAkzent4FB4FF) {
    const HUDPalette p;
    erwarteRgb(p.rand, 79, 180, 255);
    EXPECT_EQ(p, HUDPalette(HexFarbe::farbe("#4FB4FF")));
    // An invalid colour keeps itself as rand and derives the rest from the system blue.
    const HUDPalette ungueltig{QColor()};
    EXPECT_FALSE(ungueltig.rand.isValid());
    EXPECT_EQ(ungueltig.glow1.blue(), 255);
}
