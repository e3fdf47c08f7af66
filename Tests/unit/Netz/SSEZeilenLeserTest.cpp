/*
 * Feeds raw bytes to the line reader and takes payloads back out, then asks SSEStrom of single
 * payloads whether they close a stream. The reader is checked around its length cap, where a line
 * too long must end the reading without losing the payload queued before it. The second test needs
 * no reader, since meldetEnde judges one payload's text by itself.
 */
#include "VokamiCore/Netz/SSEZeilenLeser.h"
#include "VokamiCore/Netz/SSEStrom.h"

#include <gtest/gtest.h>

// A line that never ends stops the reader at its cap; what came before still counts.
TEST(SSEZeilenLeser, ZeileHatEineGrenze) {
    constexpr qsizetype grenze = SSEZeilenLeser::maxZeileBytes;
    struct Fall {
        const char* name;
        qsizetype nutzlastBytes; // of the one "data: " line after "data: a\n"
        bool mitZeilenende;
        bool zuLang;
    };
    // The cap counts the six bytes of "data: " but not the line end. A payload of grenze - 6 thus
    // makes a line of exactly grenze bytes, which passes, and one of grenze - 5 is a byte over.
    const Fall faelle[] = {
        {"genau an der Grenze", grenze - 6, true, false},
        {"ein Byte darüber", grenze - 5, true, true},
        {"ohne Ende darüber", grenze, false, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        SSEZeilenLeser leser;
        leser.fuettere("data: a\n");
        const QByteArray zeile = "data: " + QByteArray(f.nutzlastBytes, 'x');
        // In pieces, as a socket delivers it.
        for (qsizetype i = 0; i < zeile.size(); i += 4096)
            leser.fuettere(
                QByteArrayView(zeile).sliced(i, std::min<qsizetype>(4096, zeile.size() - i)));
        // Without this line end the third case shows that the cap takes effect while the line is
        // still open.
        if (f.mitZeilenende) leser.fuettere("\n");
        EXPECT_EQ(leser.zuLang(), f.zuLang);
        ASSERT_TRUE(leser.hatNutzlast());
        EXPECT_EQ(leser.naechsteNutzlast(), QStringLiteral("a"));
        // Within the cap the long line is itself the second payload; beyond it, no part of it may
        // come out.
        EXPECT_EQ(leser.hatNutzlast(), !f.zuLang);
        leser.fuettere("data: b\n"); // nothing after the cap is read
        leser.beende();
        if (f.zuLang) {
            EXPECT_FALSE(leser.hatNutzlast());
        }
    }
}

TEST(SSEStrom, WasEinenStromAbschliesst) {
    struct Fall {
        const char* nutzlast;
        bool ende;
    };
    // Only the JSON structure counts: a finish_reason that is a non-empty string, or message_stop
    // as the outer type. The same words inside content or text, or in something that is not JSON,
    // end nothing.
    const Fall faelle[] = {
        {R"({"choices":[{"delta":{"content":"a"},"finish_reason":null}]})", false},
        {R"({"choices":[{"delta":{},"finish_reason":"stop"}]})", true},
        {R"({"choices":[{"delta":{},"finish_reason":"tool_calls"}]})", true},
        {R"({"choices":[{"delta":{},"finish_reason":""}]})", false},
        {R"({"type":"message_stop"})", true},
        {R"({"type":"content_block_delta","delta":{"text":"message_stop"}})", false},
        {R"({"choices":[{"delta":{"content":"finish_reason"}}]})", false},
        {"kein json finish_reason", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nutzlast);
        EXPECT_EQ(SSEStrom::meldetEnde(QString::fromUtf8(f.nutzlast)), f.ende);
    }
}
