// The render run's choice and option rules, over environment snapshots.
#include "Vokami/Render/RenderWahl.h"
#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"
#include "Vokami/Overlays/HUD/HUDModel.h"
#include "Vokami/Render/OverlayModi.h"
#include "Vokami/Render/RenderUmgebung.h"
#include "Vokami/Render/RenderZahlen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Builds a snapshot from literal pairs, so a test does not depend on the variables of the process
// it runs in. A name given twice would keep its later value.
RenderUmgebung umgebung(std::initializer_list<std::pair<const char*, const char*>> werte) {
    QHash<QString, QString> h;
    for (const auto& [name, wert] : werte)
        h.insert(QString::fromUtf8(name), QString::fromUtf8(wert));
    return RenderUmgebung(std::move(h));
}

} // namespace

// Round i sets variable i and all that follow it in the order, leaving the earlier ones out. The
// choice must then be entry i, so the test follows the table by itself when an entry is added or
// moved.
TEST(RenderWahl, JedeVariableSchlaegtAlleSpaeteren) {
    const qsizetype n = std::size(RenderWahl::reihenfolge);
    for (qsizetype i = 0; i < n; ++i) {
        SCOPED_TRACE(RenderWahl::reihenfolge[i].variable);
        QHash<QString, QString> h;
        // Each value carries its own index, so the path shows which variable won: with i = 2 the
        // result must be /x/2, although /x/3 and later are set too.
        for (qsizetype j = i; j < n; ++j)
            h.insert(QLatin1String(RenderWahl::reihenfolge[j].variable),
                     QStringLiteral("/x/%1").arg(j));
        const auto a = RenderWahl::waehle(RenderUmgebung(h));
        // Stops the test here if nothing was chosen, because the next lines dereference the
        // optional.
        ASSERT_TRUE(a);
        EXPECT_EQ(a->art, RenderWahl::reihenfolge[i].art);
        EXPECT_EQ(a->pfad, QStringLiteral("/x/%1").arg(i));
    }
}

TEST(RenderWahl, Faelle) {
    struct Fall {
        const char* name;
        RenderUmgebung u;
        std::optional<RenderAuftrag> erwartet;
    };
    // Being set is what chooses a mode, even with an empty value; the language variable alone
    // chooses none. Names must match in full, so VOKAMI_RENDER_ICON and VOKAMI_RENDER_ICONS lead
    // to different modes although one begins with the other.
    const Fall faelle[] = {
        {"nichts", umgebung({}), std::nullopt},
        {"Sprache allein startet normal", umgebung({{"VOKAMI_RENDER_UILANG", "en"}}), std::nullopt},
        {"fremde Variable", umgebung({{"VOKAMI_RENDERX", "/a.png"}}), std::nullopt},
        {"leerer Wert waehlt", umgebung({{"VOKAMI_RENDER_DIFF", ""}}),
         RenderAuftrag{RenderArt::diff, "VOKAMI_RENDER_DIFF", ""}},
        {"Panel und HUD: HUD",
         umgebung({{"VOKAMI_RENDER_PANEL", "/p.png"}, {"VOKAMI_RENDER", "/h.png"}}),
         RenderAuftrag{RenderArt::hud, "VOKAMI_RENDER", "/h.png"}},
        {"ICONS allein: Galerie", umgebung({{"VOKAMI_RENDER_ICONS", "/i.png"}}),
         RenderAuftrag{RenderArt::icons, "VOKAMI_RENDER_ICONS", "/i.png"}},
        {"ICON allein: App-Icon", umgebung({{"VOKAMI_RENDER_ICON", "/i.png"}}),
         RenderAuftrag{RenderArt::appicon, "VOKAMI_RENDER_ICON", "/i.png"}},
        {"Sprache mit Modus",
         umgebung({{"VOKAMI_RENDER_UILANG", "fr"}, {"VOKAMI_RENDER_LOGIN", "/l.png"}}),
         RenderAuftrag{RenderArt::login, "VOKAMI_RENDER_LOGIN", "/l.png"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Compares optionals directly: two empty ones are equal, and an unexpected order or a
        // missing one fails the row.
        EXPECT_EQ(RenderWahl::waehle(f.u), f.erwartet);
    }
}

TEST(RenderZahlen, Ganzzahl) {
    struct Fall {
        const char* text;
        std::optional<qint64> erwartet;
    };
    // The whole text must be a decimal integer with at most one sign. Leading zeros do not switch
    // to octal, so 007 is 7. A value one past the qint64 range gives no result instead of being
    // clamped or wrapped.
    const Fall faelle[] = {
        {"5", 5},
        {"+5", 5},
        {"-3", -3},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt}, // 2^63
        {"5.0", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"+", std::nullopt},
        {"+-5", std::nullopt},
        {"-+5", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"\xef\xbc\x95", std::nullopt}, // a full-width digit
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(RenderZahlen::ganzzahl(QString::fromUtf8(f.text)), f.erwartet);
    }
}

TEST(RenderZahlen, Kommazahl) {
    struct Fall {
        const char* text;
        std::optional<double> erwartet;
    };
    // Exponents, a missing leading digit and hexadecimal floats are accepted: 0x1p-1 is 1 × 2⁻¹ =
    // 0.5. Space on either side, a decimal comma or trailing characters reject the whole text.
    const Fall faelle[] = {
        {"0.7", 0.7},
        {"7e-1", 0.7},
        {"-2", -2.0},
        {"+.5", 0.5},
        {"0x1p-1", 0.5},
        {" 0.7", std::nullopt},
        {"\t0.7", std::nullopt},
        {"0.7 ", std::nullopt},
        {"", std::nullopt},
        {"1,5", std::nullopt},
        {"abc", std::nullopt},
        {"0.7x", std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(RenderZahlen::kommazahl(QString::fromUtf8(f.text)), f.erwartet);
    }
    // Not finite, but numbers: they reach a drawing as 0.
    for (const char* text : {"nan", "inf", "-infinity", "1e999"}) {
        SCOPED_TRACE(text);
        // 1e999 lies beyond the largest double, about 1.8e308, yet it must come back as an
        // infinite value and not as unreadable. endlich then turns it into 0.
        const auto w = RenderZahlen::kommazahl(QString::fromUtf8(text));
        ASSERT_TRUE(w);
        EXPECT_FALSE(std::isfinite(*w));
        EXPECT_EQ(RenderZahlen::endlich(*w), 0.0);
    }
}

TEST(RenderUmgebung, FehlendUndUnlesbarGebenDenStandard) {
    // A is set but no number, C is set but empty, and one name below is not set at all. For
    // numbers all three give the default.
    const RenderUmgebung u = umgebung({{"A", "abc"}, {"B", "12"}, {"C", ""}, {"D", "0.25"}});
    EXPECT_EQ(u.ganzzahl("A", 180), 180);
    EXPECT_EQ(u.ganzzahl("B", 180), 12);
    EXPECT_EQ(u.ganzzahl("C", 180), 180);
    EXPECT_EQ(u.ganzzahl("fehlt", 180), 180);
    EXPECT_EQ(u.kommazahl("D", 30), 0.25);
    EXPECT_EQ(u.kommazahl("C", 30), 30);
    // For text an empty value counts as given and is returned as it is; the default applies only
    // when the variable is not set.
    EXPECT_EQ(u.text("C", "x"), "");
    EXPECT_EQ(u.text("fehlt", "x"), "x");
}

TEST(RenderHUD, Vorbereitung) {
    struct Fall {
        const char* name;
        bool stilModus;
        RenderUmgebung u;
        AppZustand zustand;
        double morph;
        HUDStil stil;
        float pegel;
    };
    // The two preparations read different style variables, VOKAMI_RENDER_STIL and
    // VOKAMI_RENDER_HUDVAR, and start from different styles and levels. "ring" sets the morph to 1
    // in both, but moves the state to transkribierend only in the first. Values are
    // case-sensitive: "Ring" or "Galaxie" leaves the default in place.
    const Fall faelle[] = {
        {"hud Aufnahme", false, umgebung({}), AppZustand::aufnehmend, 0, HUDStil::energie, 0.525f},
        {"hud ring", false, umgebung({{"VOKAMI_RENDER_STATE", "ring"}}),
         AppZustand::transkribierend, 1, HUDStil::energie, 0.525f},
        {"hud Ring", false, umgebung({{"VOKAMI_RENDER_STATE", "Ring"}}), AppZustand::aufnehmend, 0,
         HUDStil::energie, 0.525f},
        {"hud galaxie", false, umgebung({{"VOKAMI_RENDER_STIL", "galaxie"}}),
         AppZustand::aufnehmend, 0, HUDStil::galaxie, 0.525f},
        {"hud Galaxie", false, umgebung({{"VOKAMI_RENDER_STIL", "Galaxie"}}),
         AppZustand::aufnehmend, 0, HUDStil::energie, 0.525f},
        {"hudstil Standard", true, umgebung({}), AppZustand::aufnehmend, 0, HUDStil::perlen,
         0.5994140625f},
        {"hudstil ring", true, umgebung({{"VOKAMI_RENDER_STATE", "ring"}}), AppZustand::aufnehmend,
         1, HUDStil::perlen, 0.5994140625f},
        {"hudstil Ring", true, umgebung({{"VOKAMI_RENDER_STATE", "Ring"}}), AppZustand::aufnehmend,
         0, HUDStil::perlen, 0.5994140625f},
        {"hudstil galaxie", true, umgebung({{"VOKAMI_RENDER_HUDVAR", "galaxie"}}),
         AppZustand::aufnehmend, 0, HUDStil::galaxie, 0.5994140625f},
        {"hudstil Galaxie", true, umgebung({{"VOKAMI_RENDER_HUDVAR", "Galaxie"}}),
         AppZustand::aufnehmend, 0, HUDStil::perlen, 0.5994140625f},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh model for each row keeps the state, style and morph of one row out of the next.
        HUDModel m;
        if (f.stilModus)
            OverlayModi::bereiteHudstilVor(m, f.u);
        else
            OverlayModi::bereiteHudVor(m, f.u);
        EXPECT_EQ(m.zustand(), f.zustand);
        EXPECT_EQ(m.stil(), f.stil);
        EXPECT_FLOAT_EQ(m.aktuellerPegel, f.pegel);
        // The morph shows its end value at once, at any time.
        EXPECT_EQ(m.morphWert(0), f.morph);
        EXPECT_EQ(m.morphWert(HUDModel::fernVergangen), f.morph);
        // No row sets a colour or a card, so the palette must stay the default and both messages
        // must be absent.
        EXPECT_EQ(m.palette(), HUDPalette());
        EXPECT_FALSE(m.fehler());
        EXPECT_FALSE(m.erfolg());
    }
}

TEST(RenderHUD, FarbeUndKarten) {
    HUDModel m;
    // The error and success cards are independent and can be set together. An empty success text
    // still sets the card, as an optional holding an empty string.
    OverlayModi::bereiteHudVor(m, umgebung({{"VOKAMI_RENDER_COLOR", "#ff0000"},
                                            {"VOKAMI_RENDER_FEHLER", "Kaputt"},
                                            {"VOKAMI_RENDER_ERFOLG", ""}}));
    EXPECT_EQ(m.palette(), HUDPalette(HexFarbe::farbe("#ff0000")));
    EXPECT_EQ(m.fehler(), std::optional<QString>("Kaputt"));
    EXPECT_EQ(m.erfolg(), std::optional<QString>(""));

    HUDModel schlecht;
    // An unreadable colour leads to a palette made from the substitute colour, whereas a missing
    // variable leaves the palette untouched.
    OverlayModi::bereiteHudVor(schlecht, umgebung({{"VOKAMI_RENDER_COLOR", "kein hex"}}));
    EXPECT_EQ(schlecht.palette(), HUDPalette(HexFarbe::ersatzFarbe()));
}
