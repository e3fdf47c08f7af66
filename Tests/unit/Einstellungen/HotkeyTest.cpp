/*
 * Checks the default shortcuts, the equality and the JSON form of Hotkey. Encoding goes through
 * json() and decoding through ausJson, which yields a value only when the four fields are present
 * with the right types. The tests run both directions, so a change to a field name or type shows
 * up here.
 */
#include "VokamiCore/Einstellungen/Hotkey.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {
// Text that does not parse gives an empty object here, so it looks the same as one with its fields
// missing.
std::optional<Hotkey> ausText(const char* json) {
    return Hotkey::ausJson(QJsonDocument::fromJson(json).object());
}
} // namespace

TEST(Hotkey, StandardsUndKombi) {
    struct Fall {
        Hotkey hotkey;
        qint64 keyCode;
        quint64 modifiers;
        bool modifierTaste;
        const char* name;
        bool kombi;
    };
    const Fall faelle[] = {
        {Hotkey::diktatStandard(), 59, 0, true, "Linke Strg", false},
        {Hotkey::aktionStandard(), 62, 0, true, "Rechte Strg", false},
        {Hotkey::lockStandard(), 37, 0x120000, false, "⌘⇧L", true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.hotkey.keyCode, f.keyCode);
        EXPECT_EQ(f.hotkey.modifiers, f.modifiers);
        EXPECT_EQ(f.hotkey.istModifierTaste, f.modifierTaste);
        EXPECT_EQ(f.hotkey.name, QString::fromUtf8(f.name));
        EXPECT_EQ(f.hotkey.istKombi(), f.kombi);

        const QJsonObject json = f.hotkey.json();
        // QJsonObject::keys() is sorted, so the expected list has to be alphabetical.
        EXPECT_EQ(json.keys(), (QStringList{"istModifierTaste", "keyCode", "modifiers", "name"}));
        // Goes through real bytes, so the numbers must also survive being written as text and
        // parsed again.
        const auto zurueck = Hotkey::ausJson(
            QJsonDocument::fromJson(QJsonDocument(json).toJson(QJsonDocument::Compact)).object());
        EXPECT_EQ(zurueck, f.hotkey);
    }
}

// The name takes part in equality: same key and modifiers under another label compare unequal.
TEST(Hotkey, GleichheitSchliesstNamenEin) {
    Hotkey a = Hotkey::lockStandard();
    Hotkey b = a;
    EXPECT_EQ(a, b);
    b.name = "Cmd+Shift+L";
    EXPECT_NE(a, b);
}

TEST(Hotkey, DekodierenVerlangtAlleVierFelderMitTyp) {
    struct Fall {
        const char* json;
        bool gueltig;
    };
    // Unknown extra fields are tolerated. A missing field, a 1 in place of a bool, a negative or
    // fractional number, a quoted number and null each reject the whole hotkey.
    const Fall faelle[] = {
        {R"({"keyCode":37,"modifiers":1179648,"istModifierTaste":false,"name":"x"})", true},
        {R"({"keyCode":37,"modifiers":0,"istModifierTaste":false,"name":"x","neu":1})", true},
        {R"({"keyCode":37,"modifiers":0,"istModifierTaste":false})", false},
        {R"({"keyCode":37,"modifiers":0,"istModifierTaste":1,"name":"x"})", false},
        {R"({"keyCode":37,"modifiers":-1,"istModifierTaste":false,"name":"x"})", false},
        {R"({"keyCode":37.5,"modifiers":0,"istModifierTaste":false,"name":"x"})", false},
        {R"({"keyCode":"37","modifiers":0,"istModifierTaste":false,"name":"x"})", false},
        {R"({"keyCode":37,"modifiers":null,"istModifierTaste":false,"name":"x"})", false},
        {R"({"keyCode":37,"modifiers":0,"istModifierTaste":false,"name":null})", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.json);
        EXPECT_EQ(ausText(f.json).has_value(), f.gueltig);
    }
    EXPECT_FALSE(Hotkey::ausJson(QJsonValue(QJsonArray())));
    // 1179648 in the first case is 0x120000, the modifiers of lockStandard().
    EXPECT_EQ(ausText(faelle[0].json)->modifiers, 0x120000u);
}

// Decoding ignores an unknown field and does not carry it along, so reading and writing back drops
// it.
TEST(Hotkey, ZusatzschluesselGehtBeimNeuKodierenVerloren) {
    const auto h =
        ausText(R"({"keyCode":59,"modifiers":0,"istModifierTaste":true,"name":"L","neu":1})");
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->json().contains("neu"));
}
