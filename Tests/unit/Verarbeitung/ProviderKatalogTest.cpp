/*
 * Pins the provider table, the curated models and the thinking protocols as exact data, so a
 * changed entry fails here first. The tests only read: they walk the whole table or look up single
 * ids, and they keep no state between them. The thinking tests go from a protocol's list of levels
 * to the JSON parameters which a chosen level adds to a request.
 */
#include "VokamiCore/Verarbeitung/BYOKProviderKatalog.h"
#include "VokamiCore/Verarbeitung/KuratierteModelle.h"
#include "VokamiCore/Verarbeitung/ThinkingProtokoll.h"

#include <QJsonDocument>
#include <QSet>
#include <QUrl>

#include "Hilfen/QtAusgabe.h"

#include <gtest/gtest.h>

namespace {
// Turns a present and an absent result into text, so one table column can expect either.
// QJsonObject keeps its keys sorted, which makes the compact text stable; "-" cannot be mistaken
// for an object, since even an empty one prints as "{}".
QString katalogKompakt(const std::optional<QJsonObject>& o) {
    return o ? QString::fromUtf8(QJsonDocument(*o).toJson(QJsonDocument::Compact))
             : QStringLiteral("-");
}
} // namespace

// One pass sorts the ids by their flags, then whole sets are compared. A flag set on the wrong
// provider thus fails and shows the id, and so does one that is missing.
TEST(ProviderKatalog, ZeilenUndEigenheiten) {
    const auto& alle = BYOKProviderKatalog::alle();
    QStringList ids;
    QSet<QString> anthropisch, ohneTemperatur, ohneKey;
    for (const auto& p : alle) {
        SCOPED_TRACE(p.id.toStdString());
        ids.append(p.id);
        // StrictMode rejects a malformed URL; the default mode would quietly repair some mistakes.
        const QUrl url(p.baseURL, QUrl::StrictMode);
        ASSERT_TRUE(url.isValid());
        if (!p.openaiKompatibel) anthropisch.insert(p.id);
        if (p.temperaturWeglassen) ohneTemperatur.insert(p.id);
        // A provider without a key has to be on the loopback address over plain http. One that
        // takes a key has to use https, so the key does not travel in clear text.
        if (!p.brauchtKey) {
            ohneKey.insert(p.id);
            EXPECT_EQ(url.scheme(), "http");
            EXPECT_EQ(url.host(), "127.0.0.1");
        } else {
            EXPECT_EQ(url.scheme(), "https");
        }
    }
    // The list is compared in order, so moving a provider fails just as adding or removing one
    // does.
    EXPECT_EQ(ids,
              (QStringList{"openrouter", "anthropic", "openai", "groq", "gemini", "deepseek",
                           "zhipu", "minimax", "moonshot", "kimicoding", "ollama", "lmstudio"}));
    EXPECT_EQ(anthropisch, QSet<QString>{"anthropic"});
    EXPECT_EQ(ohneTemperatur, QSet<QString>{"kimicoding"});
    EXPECT_EQ(ohneKey, (QSet<QString>{"ollama", "lmstudio"}));
    // QUrl::port() gives -1 when the URL names no port, so the base URL has to spell it out.
    EXPECT_EQ(QUrl(BYOKProviderKatalog::finde("ollama")->baseURL).port(), 11434);
    EXPECT_EQ(QUrl(BYOKProviderKatalog::finde("lmstudio")->baseURL).port(), 1234);
    // Not even a trailing slash is allowed here: with one, path() would be "/" and not empty.
    EXPECT_EQ(QUrl(BYOKProviderKatalog::finde("deepseek")->baseURL).path(), QString());
    EXPECT_EQ(QUrl(BYOKProviderKatalog::finde("groq")->baseURL).path(), "/openai/v1");
    EXPECT_EQ(BYOKProviderKatalog::finde("kimicoding")->thinkingProtokoll,
              ThinkingProtokoll::kimiCoding);
    EXPECT_EQ(BYOKProviderKatalog::finde("moonshot")->thinkingProtokoll, ThinkingProtokoll::keins);
}

TEST(ProviderKatalog, SucheIstExakt) {
    EXPECT_TRUE(BYOKProviderKatalog::finde("openai"));
    EXPECT_FALSE(BYOKProviderKatalog::finde("OpenAI"));
    EXPECT_FALSE(BYOKProviderKatalog::finde(""));
    EXPECT_EQ(KuratierteModelle::alle().size(), 5);
    // The pair is provider id, then model id. The part before the slash does not select the
    // provider "openai": the whole id goes to openrouter unchanged.
    EXPECT_EQ(KuratierteModelle::aufloesen("openai/gpt-4o-mini"),
              std::make_pair(QString("openrouter"), QString("openai/gpt-4o-mini")));
    EXPECT_EQ(KuratierteModelle::aufloesen("deepseek-v4-pro"),
              std::make_pair(QString("deepseek"), QString("deepseek-v4-pro")));
    EXPECT_FALSE(KuratierteModelle::aufloesen("GPT-4o mini"));
    for (const auto& m : KuratierteModelle::alle())
        EXPECT_NE(m.backend, "mistral");
}

TEST(ThinkingProtokoll, Stufen) {
    using T = ThinkingProtokoll;
    const auto ids = [](T p) {
        QStringList l;
        for (const auto& s : p.stufen())
            l.append(s.id);
        return l;
    };
    EXPECT_TRUE(T(T::keins).stufen().isEmpty());
    EXPECT_FALSE(T(T::keins).defaultStufe());
    EXPECT_FALSE(T(T::keins).unterstuetzt());
    EXPECT_EQ(ids(T::deepseekZai), (QStringList{"aus", "normal", "max"}));
    EXPECT_EQ(ids(T::openAIReasoning), (QStringList{"minimal", "low", "medium", "high"}));
    EXPECT_EQ(ids(T::anthropic), (QStringList{"aus", "klein", "mittel", "gross"}));
    EXPECT_EQ(ids(T::kimiCoding), (QStringList{"aus", "low", "normal", "max"}));
    // The default is the first level in the list, so reordering a list changes the default. That
    // gives "aus" for three protocols but "minimal" for openAIReasoning, which has no "aus".
    for (T p : {T::deepseekZai, T::openAIReasoning, T::anthropic, T::kimiCoding}) {
        EXPECT_TRUE(p.unterstuetzt());
        EXPECT_EQ(p.defaultStufe(), p.stufen().first());
    }
    EXPECT_EQ(T(T::anthropic).stufen()[3].labelKey, "konto.byok.think.gross");
}

TEST(ThinkingProtokoll, Parameter) {
    using T = ThinkingProtokoll;
    // The expected text has to list its keys alphabetically, as QJsonObject writes them:
    // "budget_tokens" before "type", "reasoning_effort" before "thinking".
    struct Fall {
        T protokoll;
        const char* stufe;
        const char* erwartet;
    };
    // Each protocol treats a level outside its list in its own way: deepseekZai adds nothing for
    // "low", openAIReasoning passes "xhigh" through, anthropic gives "riesig" the 8192 of
    // "mittel", and kimiCoding rejects "Max" because case counts. Switching off differs too:
    // deepseekZai sends "disabled", kimiCoding sends "none", anthropic sends nothing.
    const Fall faelle[] = {
        {T::keins, "max", "-"},
        {T::deepseekZai, "aus", R"({"thinking":{"type":"disabled"}})"},
        {T::deepseekZai, "normal", R"({"reasoning_effort":"high","thinking":{"type":"enabled"}})"},
        {T::deepseekZai, "max", R"({"reasoning_effort":"max","thinking":{"type":"enabled"}})"},
        {T::deepseekZai, "low", "-"},
        {T::openAIReasoning, "medium", R"({"reasoning_effort":"medium"})"},
        {T::openAIReasoning, "xhigh", R"({"reasoning_effort":"xhigh"})"},
        {T::anthropic, "aus", "-"},
        {T::anthropic, "klein", R"({"thinking":{"budget_tokens":2048,"type":"enabled"}})"},
        {T::anthropic, "mittel", R"({"thinking":{"budget_tokens":8192,"type":"enabled"}})"},
        {T::anthropic, "gross", R"({"thinking":{"budget_tokens":32768,"type":"enabled"}})"},
        {T::anthropic, "riesig", R"({"thinking":{"budget_tokens":8192,"type":"enabled"}})"},
        {T::kimiCoding, "aus", R"({"reasoning_effort":"none"})"},
        {T::kimiCoding, "low", R"({"reasoning_effort":"low"})"},
        {T::kimiCoding, "max", R"({"reasoning_effort":"max"})"},
        {T::kimiCoding, "normal", "-"},
        {T::kimiCoding, "Max", "-"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.stufe);
        // Only the id counts, never the label key.
        ThinkingStufe s{QString::fromLatin1(f.stufe), QStringLiteral("egal")};
        EXPECT_EQ(katalogKompakt(f.protokoll.params(s)), QString::fromLatin1(f.erwartet));
    }
}
