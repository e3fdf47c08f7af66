#include "VokamiCore/Konto/TokenSpeicher.h"

#include "Fakes/FakeGeheimnisSpeicher.h"

#include <gtest/gtest.h>

#include <future>

namespace {

const QString tokenDienst = QString::fromLatin1(TokenSpeicher::dienst);
const QString konto = QString::fromLatin1(TokenSpeicher::konto);

struct Store {
    FakeGeheimnisSpeicher* fake;
    std::unique_ptr<GeheimnisSpeicher> besitz;
    Store() {
        auto f = std::make_unique<FakeGeheimnisSpeicher>();
        fake = f.get();
        besitz = std::move(f);
    }
};

} // namespace

TEST(TokenSpeicher, LiestDenSpeicherEinmalUndTrimmt) {
    struct Fall {
        QByteArray gespeichert;
        std::optional<QString> erwartet;
    };
    const Fall faelle[] = {
        {"tok-1\n", QStringLiteral("tok-1")},
        {"  tok-2  ", QStringLiteral("tok-2")},
        {" \n\t ", std::nullopt},
        {"\xff\xfe", std::nullopt}, // not UTF-8
    };
    for (const Fall& f : faelle) {
        Store s;
        s.fake->legeAb(tokenDienst, konto, f.gespeichert);
        TokenSpeicher t(std::move(s.besitz));
        EXPECT_EQ(t.lese(), f.erwartet);
        EXPECT_EQ(t.lese(), f.erwartet);
        EXPECT_EQ(s.fake->lesungen(), 1);
        EXPECT_FALSE(t.nurDiesenLauf());
    }
    TokenSpeicher ohne(nullptr);
    EXPECT_FALSE(ohne.lese());
}

TEST(TokenSpeicher, SetzenUndLoeschenSchreibenDurch) {
    Store s;
    TokenSpeicher t(std::move(s.besitz));
    auto geschrieben = t.setze(QStringLiteral("neu "));
    EXPECT_EQ(t.lese(), QStringLiteral("neu")); // at once, before the store has it
    geschrieben.waitForFinished();
    EXPECT_TRUE(geschrieben.result());
    EXPECT_EQ(s.fake->eintrag(tokenDienst, konto), QByteArray("neu "));
    EXPECT_FALSE(t.nurDiesenLauf());

    // The worker is held inside the store until both calls are made, so the replaced write
    // cannot finish while "zwei" is still the token, whichever memory state it read.
    std::promise<void> frei;
    std::shared_future<void> freigabe = frei.get_future().share();
    s.fake->setzeVorAenderung([freigabe] { freigabe.wait(); });
    auto ersetzt = t.setze(QStringLiteral("zwei"));
    auto geloescht = t.loesche();
    EXPECT_FALSE(t.lese());
    frei.set_value();
    // Waiting for the later write may run it first: the store still ends with the latest.
    geloescht.waitForFinished();
    ersetzt.waitForFinished();
    EXPECT_TRUE(geloescht.result());
    EXPECT_FALSE(ersetzt.result()) << "the store does not hold a replaced token";
    EXPECT_FALSE(s.fake->eintrag(tokenDienst, konto));

    // A blank token is no token.
    auto leer = t.setze(QStringLiteral("  "));
    leer.waitForFinished();
    EXPECT_FALSE(t.lese());
    EXPECT_FALSE(s.fake->eintrag(tokenDienst, konto));
}

TEST(TokenSpeicher, VerweigerterSpeicherHaeltDenTokenNurImLauf) {
    Store s;
    s.fake->legeAb(tokenDienst, konto, "alt");
    TokenSpeicher t(std::move(s.besitz));
    s.fake->setzeGesperrt(true);
    auto geschrieben = t.setze(QStringLiteral("neu"));
    geschrieben.waitForFinished();
    EXPECT_FALSE(geschrieben.result());
    EXPECT_EQ(t.lese(), QStringLiteral("neu"));
    EXPECT_TRUE(t.nurDiesenLauf());
    EXPECT_EQ(s.fake->eintrag(tokenDienst, konto), QByteArray("alt")); // the old one stays
    auto geloescht = t.loesche();
    geloescht.waitForFinished();
    EXPECT_FALSE(t.nurDiesenLauf());

    TokenSpeicher ohne(nullptr);
    auto f = ohne.setze(QStringLiteral("x"));
    f.waitForFinished();
    EXPECT_FALSE(f.result());
    EXPECT_EQ(ohne.lese(), QStringLiteral("x"));
    EXPECT_TRUE(ohne.nurDiesenLauf());
}
