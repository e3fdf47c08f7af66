/*
 * Checks a reader that picks the value of the "text" field out of JSON while it still arrives in
 * pieces. Each call to fuettere returns the characters that have become certain and keeps
 * unfinished escapes for the next call. That state lives in the object, so every document needs a
 * new one. Some tests join all the pieces, others look at what each single call returns.
 */
#include "VokamiCore/Werkzeuge/TextFeldStrom.h"

#include "Hilfen/QtAusgabe.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Keeps one result per fragment, so a test sees when text comes out and not only what it adds up
// to.
QStringList fuettere(TextFeldStrom& strom, const QStringList& fragmente) {
    QStringList aus;
    for (const QString& f : fragmente)
        aus << strom.fuettere(f);
    return aus;
}

// The text fed in pieces of `laenge` code units (the last one shorter).
QString inStuecken(const QString& json, qsizetype laenge) {
    TextFeldStrom strom;
    QString aus;
    // mid shortens the last piece by itself. The length has to be above zero, or the loop would
    // not advance.
    for (qsizetype i = 0; i < json.size(); i += laenge)
        aus += strom.fuettere(json.mid(i, laenge));
    return aus;
}

} // namespace

// Whatever the cut, the pieces joined are the decoded value, escapes and all.
TEST(TextFeldStrom, JedeZerlegungGibtDenWert) {
    struct Fall {
        const char* name;
        QString json;
        QString erwartet;
    };
    const QString zitat = QStringLiteral("Er sagte \"Hallo\"\\ / \t—\n中文 ✓ 😀 e\u0301");
    const QList<Fall> faelle = {
        {"wie serialisiert",
         QString::fromUtf8(QJsonDocument(QJsonObject{{"ziel", "x"}, {"text", zitat}})
                               .toJson(QJsonDocument::Compact)),
         zitat},
        {"Escapes", R"({"text": "a\nb\tc\rd\"e\\f\/g\bh\fi\qj"})", "a\nb\tc\rd\"e\\f/gbhfiqj"},
        {"Unicode-Escapes", R"({"text":"\u00e9\u4E2D\u0041"})", "é中A"},
        {"Ersatzpaar", R"({"text":"x\ud83d\ude00y"})", "x😀y"},
        {"Ersatzpaar groß geschrieben", R"({"text":"\uD83D\uDE00"})", "😀"},
        {"erste Hälfte allein", R"({"text":"a\ud83db"})", "a\uFFFDb"},
        {"zweite Hälfte allein", R"({"text":"a\ude00b"})", "a\uFFFDb"},
        {"erste Hälfte vor anderem Escape", R"({"text":"\ud83d\u0041\n"})", "\uFFFDA\n"},
        {"zwei erste Hälften", R"({"text":"\ud83d\ud83d\ude00"})", "\uFFFD😀"},
        {"erste Hälfte am Wertende", R"({"text":"a\ud83d"})", "a\uFFFD"},
        {"keine Zahl wird übersprungen", R"({"text":"a\u00zzb"})", "ab"},
        {"Leerraum um den Doppelpunkt", "{\"text\" \n:\t \"ok\"}", "ok"},
        {"Schlüssel mit Präfix zählt nicht", R"({"subtext":"nein","text":"ja"})", "ja"},
        {"leerer Wert", R"({"text":""})", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Pieces of one code unit cut at every possible place, inside each escape and each
        // surrogate pair; the last length feeds the text whole.
        for (qsizetype laenge :
             {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), f.json.size()}) {
            SCOPED_TRACE(laenge);
            EXPECT_EQ(inStuecken(f.json, laenge), f.erwartet);
        }
    }
}

// Nothing comes out until the opening quote of the value. From there each fragment's text is
// returned at once, without waiting for the closing quote.
TEST(TextFeldStrom, LiefertWasDaIst) {
    TextFeldStrom strom;
    EXPECT_EQ(fuettere(strom, {"{\"ziel\":1,\"te", "xt\"", " : ", "\"Hal", "lo W", "elt\"}"}),
              (QStringList{"", "", "", "Hal", "lo W", "elt"}));
}

TEST(TextFeldStrom, GeschnitteneEscapes) {
    // The backslash alone does not say what it will become, so "ab" is returned and the line break
    // follows once the "n" arrives.
    TextFeldStrom a;
    EXPECT_EQ(fuettere(a, {"{\"text\":\"ab\\", "ncd"}), (QStringList{"ab", "\ncd"}));

    TextFeldStrom b;
    EXPECT_EQ(fuettere(b, {"{\"text\":\"x\\u00", "e9y"}), (QStringList{"x", "éy"}));

    // The first half of a pair waits for the second.
    TextFeldStrom c;
    EXPECT_EQ(fuettere(c, {"{\"text\":\"x\\ud83d", "\\ude", "00y"}), (QStringList{"x", "", "😀y"}));

    // A raw character outside the basic plane cut between its two halves.
    TextFeldStrom d;
    // In UTF-16 the emoji takes two code units, so left(1) is a lone first half. It has to be held
    // back, or the caller would receive half a character.
    const QString emoji = QStringLiteral("😀");
    EXPECT_EQ(fuettere(d, {"{\"text\":\"x" + emoji.left(1), emoji.mid(1) + "y"}),
              (QStringList{"x", "😀y"}));
}

// After the closing quote the reader stays silent, even when a second "text" field follows. Input
// without such a field gives an empty string for every fragment.
TEST(TextFeldStrom, NachDemWertendeNichtsMehr) {
    TextFeldStrom strom;
    EXPECT_EQ(fuettere(strom, {"{\"text\":\"fertig\", \"x\":\"", "{\"text\":\"noch\"}", "mehr"}),
              (QStringList{"fertig", "", ""}));
    TextFeldStrom ohne;
    EXPECT_EQ(fuettere(ohne, {"{\"ziel\":\"a\"", "}"}), (QStringList{"", ""}));
}
