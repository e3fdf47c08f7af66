/*
 * Checks the conversion of raw audio in several sample formats, rates and channel counts to 16 kHz
 * mono 16-bit little-endian. A generated sine goes in, and the output is decoded and judged by
 * length, zero crossings and peak, so no stored reference is needed. A converter keeps state
 * between calls, so the pieces of one stream must go through the same object in order.
 */
#include "VokamiCore/Audio/PCMWandler.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

std::vector<std::int16_t> samples(const QByteArray& pcm) {
    std::vector<std::int16_t> s;
    // The bound i + 1 leaves out a single byte at the end instead of reading past the buffer.
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
        s.push_back(qFromLittleEndian<std::int16_t>(pcm.constData() + i));
    return s;
}

// Interleaved float stereo sine: left and right equal.
QByteArray sinusStereoFloat(int rate, double frequenz, int anzahl) {
    QByteArray d;
    for (int i = 0; i < anzahl; ++i) {
        const auto x =
            static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequenz * i / rate));
        // The same four bytes are appended twice, left then right, so one frame is 8 bytes.
        char b[4];
        qToLittleEndian(x, b);
        d.append(b, 4);
        d.append(b, 4);
    }
    return d;
}

// Zero counts as positive, so -5, 0, 5 is one crossing and not two.
int nulldurchgaenge(const std::vector<std::int16_t>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

} // namespace

TEST(PCMWandler, ZielformatBleibtUnveraendert) {
    QByteArray pcm;
    for (int i = -32768; i < 32768; i += 97) {
        char b[2];
        qToLittleEndian(static_cast<std::int16_t>(i), b);
        pcm.append(b, 2);
    }
    PCMWandler w(16000, 1, PCMWandler::Format::int16);
    // Input already in the target format must come out byte for byte, including the extreme
    // -32768.
    EXPECT_EQ(w.wandle(pcm), pcm);
}

TEST(PCMWandler, StereoFloat48kWirdMono16kMitGleicherFrequenz) {
    const QByteArray eingabe = sinusStereoFloat(48000, 440, 48000); // 1 s
    PCMWandler w(48000, 2, PCMWandler::Format::float32);
    const auto aus = samples(w.wandle(eingabe));
    EXPECT_NEAR(static_cast<double>(aus.size()), 16000, 1);
    // 440 Hz: 880 zero crossings per second.
    EXPECT_NEAR(nulldurchgaenge(aus), 880, 2);
    // Amplitude 0.5 is 16384 in 16 bits. Adding the two equal channels instead of averaging them
    // would double the peak.
    const auto spitze = *std::max_element(aus.begin(), aus.end());
    EXPECT_NEAR(spitze, 16384, 60);
}

// Chunk borders (even ones inside a frame) do not change the result.
TEST(PCMWandler, StueckweiseGleichAmStueck) {
    const QByteArray eingabe = sinusStereoFloat(44100, 300, 44100 / 2);
    PCMWandler ganz(44100, 2, PCMWandler::Format::float32);
    const QByteArray amStueck = ganz.wandle(eingabe);

    PCMWandler stueckweise(44100, 2, PCMWandler::Format::float32);
    QByteArray zusammen;
    // A frame has 8 bytes, so pieces of 1, 7 or 5 bytes end inside a sample and the rest must wait
    // for the next call.
    const int groessen[] = {1, 7, 8, 4093, 333, 12000, 5};
    qsizetype pos = 0;
    for (int i = 0; pos < eingabe.size(); ++i) {
        const qsizetype n = std::min<qsizetype>(groessen[i % 7], eingabe.size() - pos);
        zusammen += stueckweise.wandle(QByteArrayView(eingabe).sliced(pos, n));
        pos += n;
    }
    // The sizes must agree first, because the loop below indexes both vectors by the length of
    // one.
    ASSERT_EQ(zusammen.size(), amStueck.size());
    const auto a = samples(amStueck), b = samples(zusammen);
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1) << i;
}

TEST(PCMWandler, AchtBitUndZweiunddreissigBit) {
    PCMWandler acht(16000, 1, PCMWandler::Format::uint8);
    // Unsigned 8-bit audio is centred on 128: 0xff gives (255 - 128) * 256 = 32512 and 0 gives
    // -32768. The explicit length is needed because the literal contains a zero byte.
    EXPECT_EQ(samples(acht.wandle(QByteArray("\x80\xff\x00", 3))),
              (std::vector<std::int16_t>{0, 32512, -32768}));
    PCMWandler zweiunddreissig(16000, 1, PCMWandler::Format::int32);
    QByteArray d(4, '\0');
    // 2^30 is half of the 32-bit range, and dropping 16 bits leaves 2^14 = 16384.
    qToLittleEndian<std::int32_t>(1 << 30, d.data());
    EXPECT_EQ(samples(zweiunddreissig.wandle(d)), (std::vector<std::int16_t>{16384}));
}
