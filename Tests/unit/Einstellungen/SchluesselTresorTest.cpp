/*
 * Checks the key vault, whose static functions put API keys into an installed secret store and
 * remember what they have read. The fixture installs a fake store before each test and removes it
 * afterwards, because the vault's state is shared by the whole process. Tests compare what lade
 * returns with what the fake really holds, since the two can differ once an answer comes from
 * memory. The last test needs no store and checks only how a key is masked for display.
 */
#include "VokamiCore/Einstellungen/SchluesselTresor.h"

#include "Fakes/FakeGeheimnisSpeicher.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

const QString dienst = QString::fromLatin1(SchluesselTresor::dienst);

class SchluesselTresorTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // vault receives the store, so fake must not be used once another one has been installed.
    void SetUp() override {
        auto s = std::make_unique<FakeGeheimnisSpeicher>();
        fake = s.get();
        SchluesselTresor::installiere(std::move(s));
    }
    void TearDown() override { SchluesselTresor::installiere(nullptr); }

    // Looks into the fake directly, past the vault's memory.
    std::optional<QByteArray> imSpeicher(const QString& konto) const {
        return fake->eintrag(dienst, konto);
    }

    FakeGeheimnisSpeicher* fake = nullptr;
};

} // namespace

TEST_F(SchluesselTresorTest, SchreibenLesenErsetzenLoeschen) {
    EXPECT_TRUE(SchluesselTresor::speichere("sk-eins", "openai"));
    EXPECT_EQ(imSpeicher("openai"), QByteArray("sk-eins"));
    EXPECT_TRUE(SchluesselTresor::speichere("sk-zwei", "openai"));
    EXPECT_EQ(imSpeicher("openai"), QByteArray("sk-zwei"));
    EXPECT_EQ(fake->anzahl(), 1u);
    EXPECT_EQ(fake->loeschungen(), 0) << "replaced in place, not deleted first";
    EXPECT_EQ(SchluesselTresor::lade("openai"), QStringLiteral("sk-zwei"));

    // Saving an empty key deletes the entry and reports success.
    EXPECT_TRUE(SchluesselTresor::speichere("", "openai"));
    EXPECT_FALSE(imSpeicher("openai"));
    EXPECT_FALSE(SchluesselTresor::lade("openai"));

    // Deleting an account that was never stored has to be harmless.
    SchluesselTresor::loesche("nie-gespeichert");
    EXPECT_FALSE(SchluesselTresor::lade("nie-gespeichert"));
}

TEST_F(SchluesselTresorTest, DeepgramUndGroqKontoSindSpeicherbar) {
    EXPECT_TRUE(SchluesselTresor::speichere("dg-key", SchluesselTresor::deepgramKonto));
    EXPECT_TRUE(SchluesselTresor::speichere("gsk-key", SchluesselTresor::groqKonto));
    EXPECT_EQ(imSpeicher("deepgram"), QByteArray("dg-key"));
    EXPECT_EQ(imSpeicher(SchluesselTresor::groqKonto), QByteArray("gsk-key"));
    // The account is not simply called "groq", so callers have to use the constant.
    EXPECT_NE(QString(SchluesselTresor::groqKonto), QStringLiteral("groq"));
}

TEST_F(SchluesselTresorTest, FehlgeschlagenesSpeichernBehaeltAltenKey) {
    fake->legeAb(dienst, "anthropic", "alt");
    // This read fills the memory, which is why the old key can still be returned while the store
    // is locked.
    EXPECT_EQ(SchluesselTresor::lade("anthropic"), QStringLiteral("alt"));
    fake->setzeGesperrt(true);
    EXPECT_FALSE(SchluesselTresor::speichere("neu", "anthropic"));
    EXPECT_EQ(SchluesselTresor::lade("anthropic"), QStringLiteral("alt"));
    fake->setzeGesperrt(false);
    EXPECT_EQ(imSpeicher("anthropic"), QByteArray("alt"));
}

// A delete the store refused is no success, and the key is read afresh afterwards.
TEST_F(SchluesselTresorTest, FehlgeschlagenesLoeschenIstKeinErfolg) {
    fake->legeAb(dienst, "openai", "alt");
    fake->setzeGesperrt(true);
    EXPECT_FALSE(SchluesselTresor::speichere("", "openai"));
    SchluesselTresor::loesche("openai");
    fake->setzeGesperrt(false);
    EXPECT_EQ(SchluesselTresor::lade("openai"), QStringLiteral("alt"));
}

TEST_F(SchluesselTresorTest, ErsteLesungFuelltDenZwischenspeicher) {
    fake->legeAb(dienst, "openai", "sk");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SchluesselTresor::lade("openai"), QStringLiteral("sk"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(SchluesselTresor::lade("gemini"));
    // Six calls cost two reads, one per account: the answer that "gemini" has no key is remembered
    // as well.
    EXPECT_EQ(fake->lesungen(), 2);

    // A store that cannot answer is asked again next time.
    fake->setzeGesperrt(true);
    EXPECT_FALSE(SchluesselTresor::lade("mistral"));
    fake->setzeGesperrt(false);
    fake->legeAb(dienst, "mistral", "m");
    EXPECT_EQ(SchluesselTresor::lade("mistral"), QStringLiteral("m"));

    // Writes keep the memory current without another read.
    const int vorher = fake->lesungen();
    EXPECT_TRUE(SchluesselTresor::speichere("neu", "gemini"));
    // The remembered "no key" for gemini has to give way to the new value.
    EXPECT_EQ(SchluesselTresor::lade("gemini"), QStringLiteral("neu"));
    EXPECT_EQ(fake->lesungen(), vorher);
}

TEST_F(SchluesselTresorTest, KeyBleibtByteGenau) {
    // Line ends, surrounding blanks, non-ASCII letters and a leading byte order mark must not be
    // trimmed or normalized.
    const QString keys[] = {"sk-mit-zeilenumbruch\n", " leer-rundum ", "schlüssel-ß-鍵",
                            QString(QChar(0xFEFF)) + "bom"};
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(SchluesselTresor::speichere(key, "openai"));
        EXPECT_EQ(imSpeicher("openai"), key.toUtf8());
        // Read back through the store, not the memory.
        auto s = std::make_unique<FakeGeheimnisSpeicher>();
        s->legeAb(dienst, "openai", key.toUtf8());
        SchluesselTresor::installiere(std::move(s));
        EXPECT_EQ(SchluesselTresor::lade("openai"), key);
        // The store just installed replaced the one fake pointed to, so the next pass needs a new
        // fake to look into.
        SetUp();
    }
}

TEST_F(SchluesselTresorTest, UngueltigesUtf8GibtNichts) {
    // The bytes 0xff and 0xfe never occur in valid UTF-8, so the result is no key rather than one
    // with replacement characters.
    fake->legeAb(dienst, "openai", QByteArray("sk-\xff\xfe", 5));
    EXPECT_FALSE(SchluesselTresor::lade("openai"));
}

// With no store installed, saving fails and the key is not kept in memory as a substitute.
TEST_F(SchluesselTresorTest, OhneSpeicherKeinErsatz) {
    SchluesselTresor::installiere(nullptr);
    EXPECT_FALSE(SchluesselTresor::speichere("sk", "openai"));
    EXPECT_FALSE(SchluesselTresor::lade("openai"));
    SchluesselTresor::loesche("openai");
}

TEST_F(SchluesselTresorTest, ParalleleZugriffe) {
    constexpr int faeden = 8, runden = 200;
    std::vector<std::thread> t;
    for (int f = 0; f < faeden; ++f)
        t.emplace_back([f] {
            // Only this thread writes its own account, so it must read back exactly what it wrote.
            // In "geteilt" another thread may have written last, so only the presence of a key is
            // checked.
            const QString eigenes = QStringLiteral("konto-%1").arg(f);
            for (int i = 0; i < runden; ++i) {
                const QString key = QStringLiteral("key-%1-%2").arg(f).arg(i);
                SchluesselTresor::speichere(key, eigenes);
                EXPECT_EQ(SchluesselTresor::lade(eigenes), key);
                SchluesselTresor::speichere(key, "geteilt");
                EXPECT_TRUE(SchluesselTresor::lade("geteilt"));
            }
        });
    for (auto& x : t)
        x.join();
    // Eight own accounts plus the shared one make nine entries.
    EXPECT_EQ(fake->anzahl(), std::size_t(faeden + 1));
}

TEST(SchluesselTresor, Maskiere) {
    struct Fall {
        QString key;
        QString maske;
    };
    const QString punkte = QStringLiteral("\u2022\u2022\u2022\u2022");
    // Blanks around the key are dropped first. Up to 15 characters only the dots appear; from 16
    // on the first and last four are shown, so at least half stays hidden. The emoji key has 16
    // characters but 24 UTF-16 units, so counting units would show two emoji at each end instead
    // of four.
    const Fall faelle[] = {
        {"", ""},
        {"  \n\t ", ""},
        {"abc", punkte},
        {"abcdefg", punkte},
        {"abcdefgh", punkte}, // 8: would show every character
        {"abcdefghijklmno", punkte},
        {"abcdefghijklmnop", QStringLiteral("abcd\u2026mnop")},
        {"sk-1234567890abcdefWXYZ", QStringLiteral("sk-1\u2026WXYZ")},
        {"  sk-1234567890abcdef\n", QStringLiteral("sk-1\u2026cdef")},
        {QStringLiteral("😀😀😀😀abcdefgh😀😀😀😀"), QStringLiteral("😀😀😀😀\u2026😀😀😀😀")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.key.toStdString());
        EXPECT_EQ(SchluesselTresor::maskiere(f.key), f.maske);
    }
}
