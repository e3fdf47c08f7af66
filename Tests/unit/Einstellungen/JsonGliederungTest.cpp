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
