/*
 * Checks AudioAnalyse on raw 16-bit little-endian mono samples built in memory. Two helpers turn
 * sample values into bytes, and the tests pass these with a rate and limits to measure duration,
 * RMS and peak, to decide on speech or a silent end, and to get a display level from one chunk. A
 * separate table checks which transcribed texts count as junk. The tests share no state, so they
 * can run in any order.
 */
#include "VokamiCore/Audio/AudioAnalyse.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Writing the low byte first by shifting makes the bytes little-endian on every host. -32768
// becomes 00 80.
QByteArray pcm(const std::vector<std::int16_t>& samples) {
    QByteArray d;
    for (std::int16_t s : samples) {
        d.append(static_cast<char>(s & 0xff));
        d.append(static_cast<char>((s >> 8) & 0xff));
    }
    return d;
}

QByteArray konstant(int anzahl, std::int16_t wert) {
    return pcm(std::vector<std::int16_t>(static_cast<std::size_t>(anzahl), wert));
}

} // namespace

TEST(AudioAnalyse, MessenTabelle) {
    struct Fall {
        const char* name;
        QByteArray daten;
        int rate;
        double dauer, rms, spitze;
    };
    const double halb = 16384 / 32768.0;
    // Full scale is 32768, so -32768 gives exactly 1.0. In the odd-length row the samples 0 and
    // 0.5 give sqrt(0.25 / 2), about 0.354, and two samples at rate 2 last 1 s. Rate 0 must yield
    // zeros throughout, although the samples are not silent.
    const Fall faelle[] = {
        {"leer", {}, 16000, 0, 0, 0},
        {"ein Byte", QByteArray(1, '\x7f'), 16000, 0, 0, 0},
        {"Rate 0", konstant(10, 1000), 0, 0, 0, 0},
        {"negativer Vollausschlag", pcm({-32768}), 16000, 1 / 16000.0, 1.0, 1.0},
        {"Rechteck", pcm({16384, -16384, 16384, -16384}), 4, 1.0, halb, halb},
        {"ungerade: letztes Byte zählt nicht", pcm({0, 16384}) + '\x7f', 2, 1.0,
         std::sqrt(halb * halb / 2), halb},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto m = AudioAnalyse::messen(f.daten, f.rate);
        EXPECT_DOUBLE_EQ(m.dauer, f.dauer);
        EXPECT_DOUBLE_EQ(m.rms, f.rms);
        EXPECT_DOUBLE_EQ(m.spitze, f.spitze);
    }
}

TEST(AudioAnalyse, HatSpracheSchwellen) {
    struct Fall {
        int samples;
        std::int16_t wert;
        bool erwartet;
    };
    // 0.006 * 32768 = 196.6: 197 is just above the RMS threshold, 196 just below.
    const Fall faelle[] = {
        {4800, 197, true},
        {4799, 32767, false},
        {4800, 196, false},
        {0, 0, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.samples << " x " << f.wert);
        EXPECT_EQ(AudioAnalyse::hatSprache(konstant(f.samples, f.wert), 16000, 0.3, 0.006),
                  f.erwartet);
    }
    // With both limits at 0 even an empty buffer passes: reaching a limit is enough.
    EXPECT_TRUE(AudioAnalyse::hatSprache({}, 16000, 0, 0));
}

TEST(AudioAnalyse, EndetStillMisstNurDasFenster) {
    // Loud speech followed by 1600 quiet samples: the window sees only the quiet end.
    const QByteArray lautDannStill = konstant(8000, 20000) + konstant(1600, 10);
    EXPECT_TRUE(AudioAnalyse::endetStill(lautDannStill, 16000, 0.1, 0.006));
    // One loud sample inside the last 1600 makes it not silent.
    EXPECT_FALSE(AudioAnalyse::endetStill(lautDannStill + konstant(1, 20000), 16000, 0.1, 0.006));
    // Shorter than the window: never silent, whatever the samples.
    EXPECT_FALSE(AudioAnalyse::endetStill(konstant(1599, 0), 16000, 0.1, 0.006));
    EXPECT_TRUE(AudioAnalyse::endetStill(konstant(1600, 0), 16000, 0.1, 0.006));
}

TEST(AudioAnalyse, EndetStillUeberliestEinUngeradesLetztesByte) {
    // Read one byte off, every sample of the window would be garbage (0x0a0a etc.).
    const QByteArray d = konstant(1600, 10) + '\x0a';
    EXPECT_TRUE(AudioAnalyse::endetStill(d, 16000, 0.1, 0.006));
}

TEST(AudioAnalyse, IstHalluzinationTabelle) {
    struct Fall {
        const char* text;
        bool junk;
    };
    // Empty and blank texts are junk. Case and outer whitespace do not matter for a bare domain,
    // yet a sentence ending in a mail address must pass although its last characters are ".de".
    const Fall faelle[] = {
        {"", true},
        {"  \n\t \n", true},
        {"Danke fürs Zuschauen. UNTERTITELUNG des ZDF", true},
        {"Untertitel der Amara.org-Community", true},
        {"mehr auf amara.org", true},
        {"www.beispiel", true},
        {"https://x.y", true},
        {"  Beispiel.DE\n", true},
        {"seite.com", true},
        {"verein.org", true},
        {"Schreib mir an info@firma.de", false},
        {"Hallo", false},
        {"Kaffee.", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(AudioAnalyse::istHalluzination(QString::fromUtf8(f.text)), f.junk);
    }
}

TEST(AudioAnalyse, PegelEinesChunks) {
    // Less than one whole sample gives no value, which differs from the 0.0 of a silent chunk.
    EXPECT_FALSE(AudioAnalyse::pegel({}).has_value());
    EXPECT_FALSE(AudioAnalyse::pegel(QByteArray(1, 'x')).has_value());
    EXPECT_FLOAT_EQ(*AudioAnalyse::pegel(konstant(160, 0)), 0.0f);
    // rms 1/16 -> (0.5)^0.7
    EXPECT_FLOAT_EQ(*AudioAnalyse::pegel(konstant(160, 2048)), std::pow(0.5f, 0.7f));
    // The row above fits a gain of 8 before the exponent. Near full scale that would give about 8,
    // so the result has to be capped at 1.
    EXPECT_FLOAT_EQ(*AudioAnalyse::pegel(konstant(160, 32767)), 1.0f);
}
