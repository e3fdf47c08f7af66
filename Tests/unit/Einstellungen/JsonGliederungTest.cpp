#include "VokamiCore/Einstellungen/JsonGliederung.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// "key=value|key=value" as the text has them, or "-" when it is not taken apart.
QByteArray glieder(QByteArrayView text) {
    const auto g = JsonGliederung::gliedere(text);
    if (!g) return "-";
    QByteArrayList teile;
    for (const auto& glied : *g)
        teile << text.sliced(glied.schluesselAnfang, glied.schluesselLaenge).toByteArray() + '=' +
                     text.sliced(glied.wertAnfang, glied.wertLaenge).toByteArray();
    return teile.join('|');
}

} // namespace

// Quotes and brackets inside strings, escaped quotes after escaped backslashes, nesting and
// whitespace; and what is not one object whose strings and brackets close.
TEST(JsonGliederung, FindetSchluesselUndWerte) {
    struct Fall {
        const char* text;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {R"({})", ""},
        {" \n{ }\n ", ""},
        {R"({"a":1})", R"("a"=1)"},
        {R"({ "a" : true , "b":null })", R"("a"=true|"b"=null)"},
        {R"({"a":"}{][,"})", R"("a"="}{][,")"},
        {R"({"a\"b":"x\\","c":"y\\\"z"})", R"("a\"b"="x\\"|"c"="y\\\"z")"},
        {R"({"a":{"b":[1,{"c":"]"}]},"d":[]})", R"("a"={"b":[1,{"c":"]"}]}|"d"=[])"},
        {R"({"a":{"y":"QUJD"}})", R"("a"={"y":"QUJD"})"},
        {R"({"a":1,})", "-"},
        {R"({"a":1)", "-"},
        {R"({"a":"offen})", "-"},
        {R"({"a":[1}])", "-"},
        {R"({"a":{"b":1]})", "-"},
        {R"({"a":1} x)", "-"},
        {R"([1])", "-"},
        {R"({a:1})", "-"},
        {R"({"a" 1})", "-"},
        {"", "-"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(glieder(f.text), QByteArray(f.erwartet));
    }
}

// Only a stored text or Bytes value whose string is complete and clean is simple.
TEST(JsonGliederung, EinfacheWerte) {
    struct Fall {
        const char* text;
        char typ; // 0: not simple
        const char* inhalt;
    };
    const Fall faelle[] = {
        {R"({"y":"QUJD+/=="})", 'y', "QUJD+/=="},
        {R"( { "y" : "" } )", 'y', ""},
        {R"({"s":"Gr\u00fc\"\\ ✓"})", 's', R"(Gr\u00fc\"\\ ✓)"},
        {R"({"y":"QU\/JD"})", 0, nullptr},
        {R"({"y":"QU JD"})", 0, nullptr},
        {R"({"s":"\x"})", 0, nullptr},
        {R"({"s":"\u00f"})", 0, nullptr},
        {"{\"s\":\"a\x01\"}", 0, nullptr},
        {"{\"s\":\"\xff\"}", 0, nullptr},
        {R"({"i":"5"})", 0, nullptr},
        {R"({"s":"a","t":"b"})", 0, nullptr},
        {R"({"s":5})", 0, nullptr},
        {R"({"s":"a"} x)", 0, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const auto w = JsonGliederung::einfacherWert(QByteArrayView(f.text));
        ASSERT_EQ(w.has_value(), f.typ != 0);
        if (!w) continue;
        EXPECT_EQ(w->typ, f.typ);
        EXPECT_EQ(w->inhalt.toByteArray(), QByteArray(f.inhalt));
    }
}

// One member is found by its name as written, at the top level only; the scan ends there, so
// what follows it may be anything, while a fault before it finds nothing.
TEST(JsonGliederung, WertVonEinemGlied) {
    struct Fall {
        const char* text;
        const char* erwartet; // nullptr: not found
    };
    const Fall faelle[] = {
        {R"({"a":1,"ui":{"s":"en"},"z":2})", R"({"s":"en"})"},
        {R"({ "ui" : "x" })", R"("x")"},
        {R"({"ui":1,"ui":2})", "1"},
        {R"({"ui":[1,2],"z":"offen)", "[1,2]"},
        {R"({"a":{"ui":1},"b":"ui"})", nullptr},
        {R"({"u\u0069":1})", nullptr},
        {R"({"a":"offen,"ui":1})", nullptr},
        {R"({"a":1 "ui":2})", nullptr},
        {R"([{"ui":1}])", nullptr},
        {R"({})", nullptr},
        {"", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const auto w = JsonGliederung::wertVon(QByteArrayView(f.text), "\"ui\"");
        EXPECT_EQ(w ? w->toByteArray() : QByteArray("-"),
                  QByteArray(f.erwartet ? f.erwartet : "-"));
    }
}

// Behind a huge value, and before one that is never read: the text after the member may
// even be cut off.
TEST(JsonGliederung, WertVonNebenRiesigenWerten) {
    const QByteArray riesig = '"' + QByteArray(16 << 20, 'Q') + '"';
    const QByteArray davor = R"({"verlauf":{"y":)" + riesig + R"(},"ui":{"s":"de"}})";
    EXPECT_EQ(JsonGliederung::wertVon(davor, "\"ui\"")->toByteArray(), R"({"s":"de"})");
    const QByteArray danach = R"({"ui":{"s":"fr"},"verlauf":{"y":)" + riesig.first(1000);
    EXPECT_EQ(JsonGliederung::wertVon(danach, "\"ui\"")->toByteArray(), R"({"s":"fr"})");
}

// Long strings are checked many bytes at a time: a byte that breaks the rules is found at
// every place relative to those blocks, and an escape that straddles two of them is read
// whole, just as a short string is judged.
TEST(JsonGliederung, EinfacheWerteMitFehlerAnJederStelle) {
    const QByteArray base64 = QByteArray(
        "AZaz09+/ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/AZaz09+/=");
    struct Ersatz {
        char zeichen;
        bool gut;
    };
    const Ersatz ersetzt[] = {{'A', true},   {'Z', true},     {'a', true},     {'z', true},
                              {'0', true},   {'9', true},     {'+', true},     {'/', true},
                              {'=', true},   {'@', false},    {'[', false},    {'`', false},
                              {'{', false},  {':', false},    {'*', false},    {',', false},
                              {'.', false},  {' ', false},    {'-', false},    {'_', false},
                              {'\0', false}, {'\x7f', false}, {'\x80', false}, {'\xff', false}};
    for (qsizetype stelle = 0; stelle < base64.size(); ++stelle) {
        for (const Ersatz& e : ersetzt) {
            SCOPED_TRACE(testing::Message()
                         << "y, Stelle " << stelle << ", Byte " << int(e.zeichen));
            QByteArray inhalt = base64;
            inhalt[stelle] = e.zeichen;
            const QByteArray wert = "{\"y\":\"" + inhalt + "\"}";
            const auto w = JsonGliederung::einfacherWert(wert);
            ASSERT_EQ(w.has_value(), e.gut);
            if (!w) continue;
            EXPECT_EQ(w->inhalt.toByteArray(), inhalt);
        }
    }

    const QByteArray klar =
        "Ein ganz gewoehnlicher Satz, lang genug fuer mehrere Bloecke: 0123456789 abcdefghij.";
    struct Einschub {
        const char* text;
        bool gut;
    };
    const Einschub einschuebe[] = {
        {R"(\")", true},     {R"(\\)", true},    {R"(\/)", true},        {R"(\n)", true},
        {R"(\u00FC)", true}, {"\xc3\xbc", true}, {"\xe2\x9c\x93", true}, {"\x7f", true},
        {R"(\\\")", true},   {R"(\x)", false},   {R"(\u00g1)", false},   {R"(\u00fx)", false},
        {"\x01", false},     {"\x1f", false},    {"\t", false},          {"\xc3", false},
        {"\xff", false},     {"\"", false},
    };
    for (qsizetype stelle = 0; stelle <= klar.size(); ++stelle) {
        for (const Einschub& e : einschuebe) {
            SCOPED_TRACE(testing::Message() << "s, Stelle " << stelle << ", " << e.text);
            const QByteArray inhalt = klar.left(stelle) + e.text + klar.mid(stelle);
            const QByteArray wert = "{\"s\":\"" + inhalt + "\"}";
            const auto w = JsonGliederung::einfacherWert(wert);
            ASSERT_EQ(w.has_value(), e.gut);
            if (!w) continue;
            EXPECT_EQ(w->inhalt.toByteArray(), inhalt);
        }
    }
}
