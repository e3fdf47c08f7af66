/*
 * Pins the text side of dictation streaming: which socket addresses are built or refused, which
 * bytes go out as control frames, and how incoming frames grow a transcript. StreamTranskript
 * holds the state between frames; its two entry points read different frame formats, and each call
 * returns flags for what that one frame did. Order matters, because whether text is appended,
 * replaced or confirmed depends on the frames before it. The transcript tests therefore feed an
 * object step by step and check the text in between.
 */
#include "VokamiCore/Dienste/DeepgramProtokoll.h"
#include "VokamiCore/Dienste/EUStreamClient.h"
#include "VokamiCore/Dienste/StreamTranskript.h"

#include "Hilfen/QtAusgabe.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

TEST(StreamAdresse, AusDerProxyAdresse) {
    struct Fall {
        const char* proxyURL;
        const char* erwartet; // nullptr: no address
    };
    const Fall faelle[] = {
        {"http://127.0.0.1:8000/openai/v1?x=1", "ws://127.0.0.1:8000/eu/stream"},
        {"http://localhost:8000", "ws://localhost:8000/eu/stream"},
        {"https://h.example:444/openai/v1", "wss://h.example:444/eu/stream"},
        {"//h.example/openai/v1", "wss://h.example/eu/stream"},
        {"", "wss://api.vokami.app/eu/stream"},
        {"wss://h.example/x", "wss://h.example/eu/stream"},
        {"http://a b", nullptr},
        // The account token must not travel in clear to another machine.
        {"http://h.example:8000/openai/v1", nullptr},
        {"ws://h.example", nullptr},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.proxyURL);
        const auto url = EUStreamClient::streamURL(QString::fromLatin1(f.proxyURL));
        // A refused address must leave the loop body here, since the lines below dereference the
        // result.
        if (!f.erwartet) {
            EXPECT_FALSE(url);
            continue;
        }
        ASSERT_TRUE(url);
        EXPECT_EQ(url->toString(), QString::fromLatin1(f.erwartet));
    }
}

TEST(StreamTranskript, BackendRahmen) {
    StreamTranskript t;
    struct Schritt {
        const char* rahmen;
        // The whole transcript after the frame, not the part the frame added.
        const char* voll;
        bool delta, segment, final, fehler;
    };
    // The rows run on one object and build on each other, so they can't be reordered. A delta
    // appends ("A", then "B" gives "AB"), a text replaces everything ("C"), and a segment only
    // raises its flag. An error counts by being present, even as null, but a final in the same
    // frame wins over it.
    const Schritt schritte[] = {
        {R"({"delta":"A"})", "A", true, false, false, false},
        {R"({"delta":"B"})", "AB", true, false, false, false},
        {R"({"text":"C"})", "C", true, false, false, false},
        {R"({"segment":"egal"})", "C", false, true, false, false},
        {R"({"text":5,"delta":"x"})", "Cx", true, false, false,
         false}, // wrong type counts as absent
        {R"({"segment":1})", "Cx", false, false, false, false},
        {R"(["kein","objekt"])", "Cx", false, false, false, false},
        {"kaputt{", "Cx", false, false, false, false},
        {R"({"other":1})", "Cx", false, false, false, false},
        {R"({"error":null})", "Cx", false, false, false, true},
        {R"({"final":"Hallo Welt","error":"x"})", "Cx", false, false, true, false},
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.rahmen);
        const auto w = t.backendRahmen(QByteArrayView(s.rahmen));
        EXPECT_EQ(t.voll(), QString::fromUtf8(s.voll));
        EXPECT_EQ(w.delta, s.delta);
        EXPECT_EQ(w.segment, s.segment);
        EXPECT_EQ(w.final, s.final);
        EXPECT_EQ(w.fehler, s.fehler);
    }
    // The final text travels in the return value only; voll() was still "Cx" after the final in
    // the last row.
    EXPECT_EQ(t.backendRahmen(QByteArrayView(R"({"final":"Hallo Welt"})")).finalText, "Hallo Welt");
}

namespace {
// Builds a result frame. The arg() overload with several arguments fills all places in one pass,
// so a "%1" inside the transcript would stay as it is. The transcript is pasted in unescaped and
// must not contain quotes or backslashes.
QByteArray results(const char* transkript, bool istFinal, bool ausFinalize = false) {
    return QStringLiteral(R"({"type":"Results","is_final":%1,"from_finalize":%2,)"
                          R"("channel":{"alternatives":[{"transcript":"%3"}]}})")
        .arg(istFinal ? "true" : "false", ausFinalize ? "true" : "false",
             QString::fromUtf8(transkript))
        .toUtf8();
}
} // namespace

// An interim result replaces the previous interim, a final one moves into the confirmed text, and
// voll() is the confirmed text plus the open interim. The second argument of deepgramRahmen()
// tells whether the end marker has already been sent.
TEST(StreamTranskript, DeepgramErgebnisse) {
    StreamTranskript t;
    auto w = t.deepgramRahmen(results("A", false), false);
    EXPECT_TRUE(w.delta);
    EXPECT_EQ(t.voll(), "A");
    // Appending instead of replacing would give "A A B" here.
    t.deepgramRahmen(results("A B", false), false);
    EXPECT_EQ(t.voll(), "A B");
    w = t.deepgramRahmen(results("A B", true), false);
    EXPECT_TRUE(w.delta && w.segment);
    EXPECT_EQ(t.bestaetigt(), "A B"); // not doubled
    // The new interim is joined to the confirmed text with a space, but stays out of bestaetigt()
    // until its own final arrives.
    t.deepgramRahmen(results("C", false), false);
    EXPECT_EQ(t.voll(), "A B C");
    EXPECT_EQ(t.bestaetigt(), "A B");

    // An empty final changes nothing and calls nothing.
    w = t.deepgramRahmen(results("", true), false);
    EXPECT_FALSE(w.delta || w.segment || w.final);
    EXPECT_EQ(t.voll(), "A B C");

    // from_finalize before the end marker is an ordinary result.
    w = t.deepgramRahmen(results("C", true, true), false);
    EXPECT_FALSE(w.final);
    EXPECT_EQ(t.bestaetigt(), "A B C");
    // After the end marker the same kind of frame ends the dictation. finalText is the whole
    // confirmed transcript including this last piece, not just "D".
    w = t.deepgramRahmen(results("D", true, true), true);
    EXPECT_TRUE(w.final);
    EXPECT_EQ(w.finalText, "A B C D");

    // Other messages and broken shapes are ignored.
    for (const char* rahmen :
         {R"({"type":"Metadata"})", R"({"type":"SpeechStarted"})", R"({"channel":{}})", "[]", "x",
          R"({"type":"Results","channel":{"alternatives":[]}})",
          R"({"type":"Results","channel":{"alternatives":[{"transcript":7}]}})",
          R"({"type":"Results","channel":"x","is_final":true})"}) {
        SCOPED_TRACE(rahmen);
        w = t.deepgramRahmen(QByteArrayView(rahmen), true);
        EXPECT_FALSE(w.delta || w.segment);
    }
    // "is_final" of the wrong type counts as false.
    t.leere();
    // After leere() nothing of "A B C D" is left. The string "true" is not a JSON boolean, so "x"
    // stays interim: visible in voll(), absent from bestaetigt().
    t.deepgramRahmen(QByteArrayView(R"({"type":"Results","is_final":"true",)"
                                    R"("channel":{"alternatives":[{"transcript":"x"}]}})"),
                     false);
    EXPECT_EQ(t.bestaetigt(), "");
    EXPECT_EQ(t.voll(), "x");
}

TEST(Deepgram, Schluesselbegriffe) {
    QStringList woerter;
    for (int i = 0; i < 150; ++i)
        woerter.append(QStringLiteral("w%1").arg(i));
    // Joining with ", " puts two separators between words. The empty pieces between them must not
    // use up the limit of 100, so exactly w0 to w99 remain.
    EXPECT_EQ(DeepgramProtokoll::keyterms(woerter.join(", ")), woerter.mid(0, 100));
    EXPECT_EQ(DeepgramProtokoll::keyterms("A B, C"), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(DeepgramProtokoll::keyterms("a;b\nc,,  d"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_TRUE(DeepgramProtokoll::keyterms("").isEmpty());
}

TEST(Deepgram, Adresse) {
    const QUrl basis("wss://api.eu.deepgram.com");
    auto url = DeepgramProtokoll::adresse(basis, "", "");
    ASSERT_TRUE(url);
    // Compares the complete encoded address, so the order of the parameters is pinned too. An
    // empty language becomes de, and without key terms no keyterm parameter appears.
    EXPECT_EQ(url->toString(QUrl::FullyEncoded),
              "wss://api.eu.deepgram.com/v1/"
              "listen?model=nova-3&language=de&encoding=linear16&sample_rate=16000"
              "&interim_results=true&punctuate=true&smart_format=true&endpointing=false");

    // Each term becomes its own keyterm parameter at the end. Its special characters must be
    // escaped: a bare & or = would break up the query, and a bare + is commonly read as a space.
    url = DeepgramProtokoll::adresse(basis, QString::fromUtf8("C++, R&D, a=b, Müller"), "fr");
    ASSERT_TRUE(url);
    const QString kodiert = url->toString(QUrl::FullyEncoded);
    // The ampersands on both sides pin the whole value, so "fr-CA" would not pass.
    EXPECT_TRUE(kodiert.contains("&language=fr&")) << kodiert.toStdString();
    EXPECT_TRUE(
        kodiert.endsWith("&keyterm=C%2B%2B&keyterm=R%26D&keyterm=a%3Db&keyterm=M%C3%BCller"))
        << kodiert.toStdString();
    const QUrlQuery q(*url);
    EXPECT_EQ(q.allQueryItemValues("keyterm", QUrl::FullyDecoded),
              (QStringList{"C++", "R&D", "a=b", QString::fromUtf8("Müller")}));
    // What the log names is read back from the address itself.
    EXPECT_EQ(DeepgramProtokoll::sprache(*url), "fr");
    EXPECT_EQ(DeepgramProtokoll::sprache(*DeepgramProtokoll::adresse(basis, "", "")), "de");
    EXPECT_EQ(DeepgramProtokoll::sprache(*DeepgramProtokoll::adresse(basis, "", "pt-BR")), "pt-BR");

    // Unencrypted ws is accepted for the loopback address only among these cases; an empty base
    // address yields no address at all.
    EXPECT_TRUE(DeepgramProtokoll::adresse(QUrl("ws://127.0.0.1:9"), "", "de"));
    // The key must not travel in clear to another machine.
    EXPECT_FALSE(DeepgramProtokoll::adresse(QUrl("ws://deepgram.example"), "", "de"));
    EXPECT_FALSE(DeepgramProtokoll::adresse(QUrl(), "", "de"));
}

TEST(Deepgram, Steuerrahmen) {
    EXPECT_EQ(DeepgramProtokoll::finalizeRahmen(), R"({"type":"Finalize"})");
    // The exact length excludes stray bytes: 8 for the opening up to the colon, 10 for the quoted
    // word and 1 for the closing brace.
    EXPECT_EQ(DeepgramProtokoll::finalizeRahmen().size(), 19);
    EXPECT_EQ(DeepgramProtokoll::keepAliveRahmen(), R"({"type":"KeepAlive"})");
    EXPECT_EQ(DeepgramProtokoll::keepAliveRahmen().size(), 20);
}

// The transcript never holds more than its cap: a frame that would take it past the cap
// changes nothing and says so; a final of that size is no final.
TEST(StreamTranskript, HoechstensEinMiB) {
    // The cap is given in bytes, but QString counts two-byte UTF-16 units. A cap of 1 MiB would
    // thus allow 524288 characters.
    const qsizetype zeichen = StreamTranskript::maxBytes / qsizetype(sizeof(QChar));
    const auto delta = [](qsizetype n, char c) {
        return R"({"delta":")" + QByteArray(n, c) + R"("})";
    };
    StreamTranskript t;
    // Fills up to one character below the cap. The "b" then lands exactly on it and is still
    // accepted; the "c" is refused whole, and the "b" stays last.
    auto w = t.backendRahmen(delta(zeichen - 1, 'a'));
    EXPECT_TRUE(w.delta);
    EXPECT_FALSE(w.zuLang);
    w = t.backendRahmen(delta(1, 'b'));
    EXPECT_TRUE(w.delta);
    EXPECT_EQ(t.voll().size(), zeichen);
    w = t.backendRahmen(delta(1, 'c'));
    EXPECT_TRUE(w.zuLang);
    EXPECT_FALSE(w.delta);
    EXPECT_EQ(t.voll().size(), zeichen);
    EXPECT_TRUE(t.voll().endsWith('b'));

    // A single frame that is too long by itself is refused as well, whether it would replace the
    // text or end the dictation.
    StreamTranskript u;
    EXPECT_TRUE(u.backendRahmen(R"({"text":")" + QByteArray(zeichen + 1, 'x') + R"("})").zuLang);
    EXPECT_TRUE(u.voll().isEmpty());
    w = u.backendRahmen(R"({"final":")" + QByteArray(zeichen + 1, 'x') + R"("})");
    EXPECT_TRUE(w.zuLang);
    EXPECT_FALSE(w.final);

    // Two halves alone would fit, but the joining space counts too: with 524288 characters
    // allowed, 262144 + 1 + 262144 is one too many. The first half stays confirmed.
    const QByteArray lang = R"({"type":"Results","is_final":true,"channel":{"alternatives":)"
                            R"([{"transcript":")" +
                            QByteArray(zeichen / 2, 'w') + R"("}]}})";
    StreamTranskript d;
    EXPECT_TRUE(d.deepgramRahmen(lang, false).segment);
    EXPECT_TRUE(d.deepgramRahmen(lang, false).zuLang);
    EXPECT_EQ(d.bestaetigt().size(), zeichen / 2);
}

// Outside a dictation transcript frames are dropped; a final or an error still counts.
TEST(StreamTranskript, OhneSammelnZaehltNurDasEnde) {
    // The second argument switches collecting off; the tests above leave it out and collect.
    StreamTranskript t;
    EXPECT_FALSE(t.backendRahmen(R"({"delta":"x"})", false).delta);
    EXPECT_FALSE(t.backendRahmen(R"({"text":"x"})", false).delta);
    EXPECT_FALSE(t.backendRahmen(R"({"segment":"x"})", false).segment);
    EXPECT_TRUE(t.voll().isEmpty());
    EXPECT_TRUE(t.backendRahmen(R"({"error":"x"})", false).fehler);
    const auto w = t.backendRahmen(R"({"final":"Ende"})", false);
    EXPECT_TRUE(w.final);
    EXPECT_EQ(w.finalText, "Ende");
}
