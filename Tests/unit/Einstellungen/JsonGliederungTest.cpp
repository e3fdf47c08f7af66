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
