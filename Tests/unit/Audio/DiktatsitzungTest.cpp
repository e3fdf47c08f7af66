/*
 * Exercises a recording session that collects PCM bytes and hands out copies of them. The tests
 * append chunks and check the copies, the duration derived from the buffer, and the link to an
 * owner object that the session does not keep alive. One test appends from a second thread while
 * the main thread copies, because the buffer is shared between both.
 */
#include "VokamiCore/Audio/Diktatsitzung.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
std::shared_ptr<Diktatsitzung> neueSitzung(QObject* besitzer = nullptr) {
    return std::make_shared<Diktatsitzung>(Aufnahmemodus::diktat, besitzer, nullptr);
}
} // namespace

TEST(Diktatsitzung, AnfangszustandUndKopie) {
    auto s = neueSitzung();
    EXPECT_EQ(s->modus, Aufnahmemodus::diktat);
    EXPECT_TRUE(s->nochAmAufnehmen);
    EXPECT_FALSE(s->abgebrochen);
    EXPECT_TRUE(s->kopiePCM().isEmpty());
    EXPECT_DOUBLE_EQ(s->dauer(), 0.0);
    EXPECT_EQ(s->euStream(), nullptr);

    s->haengeAn(QByteArray(32000, 'a'));
    const QByteArray kopie = s->kopiePCM();
    s->haengeAn(QByteArray(16000, 'b'));
    // The copy keeps its 32000 bytes although the session has grown since.
    EXPECT_EQ(kopie, QByteArray(32000, 'a'));
    // 48000 bytes at 16000 samples of 2 bytes per second are 1.5 s.
    EXPECT_DOUBLE_EQ(s->dauer(), 1.5);

    s->leerePCM();
    EXPECT_TRUE(s->kopiePCM().isEmpty());
    EXPECT_EQ(kopie.size(), 32000);
}

// The capture thread appends while the main thread copies: every copy is a whole number
// of chunks, in order, never a torn or reordered buffer.
TEST(Diktatsitzung, KopienWaehrendDesAnhaengensSindVollstaendigeVorsilben) {
    auto s = neueSitzung();
    constexpr int chunks = 2000;
    constexpr int groesse = 320;
    std::atomic<bool> fertig{false};
    std::thread aufnahme([&] {
        for (int i = 0; i < chunks; ++i)
            s->haengeAn(QByteArray(groesse, static_cast<char>('A' + i % 26)));
        fertig = true;
    });
    int gepruefte = 0;
    // The second condition forces one checked copy even if the writer is done before this loop
    // starts.
    while (!fertig || gepruefte == 0) {
        const QByteArray k = s->kopiePCM();
        ASSERT_EQ(k.size() % groesse, 0);
        for (qsizetype i = 0; i < k.size(); i += groesse) {
            // The letters repeat after 26 chunks, so chunk 26 holds 'A' again. First and last byte
            // together show a chunk that was cut or mixed.
            const char erwartet = static_cast<char>('A' + (i / groesse) % 26);
            ASSERT_EQ(k[i], erwartet);
            ASSERT_EQ(k[i + groesse - 1], erwartet);
        }
        ++gepruefte;
    }
    aufnahme.join();
    EXPECT_EQ(s->kopiePCM().size(), chunks * groesse);
}

TEST(Diktatsitzung, BesitzerIstSchwachUndWirdPerIdentitaetVerglichen) {
    auto besitzer = std::make_unique<QObject>();
    QObject fremder;
    auto s = neueSitzung(besitzer.get());
    EXPECT_TRUE(s->gehoertZu(besitzer.get()));
    EXPECT_FALSE(s->gehoertZu(&fremder));
    EXPECT_FALSE(s->gehoertZu(nullptr));
    // Kept only as an address to compare. Once the owner is gone, its old address must no longer
    // match.
    const QObject* alt = besitzer.get();
    besitzer.reset();
    EXPECT_EQ(s->besitzer, nullptr);
    EXPECT_FALSE(s->gehoertZu(alt));
}
