/*
 * Checks the WAV encoder in two independent ways. Complete 44-byte headers are compared with fixed
 * hex text, and a written file is read back by the external program soxi, which must be installed
 * for that test to pass. In both cases raw PCM goes in with a rate and a channel count.
 */
#include "VokamiCore/Audio/WAVKodierer.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(WAVKodierer, GoldeneKoepfe) {
    struct Fall {
        QByteArray pcm;
        quint32 rate;
        quint16 kanaele;
        QByteArray kopfHex;
    };
    // Numbers are little-endian. In the second row the RIFF size is 36 + 6 = 42 (2a), the byte
    // rate is 44100 * 2 * 2 = 176400 (0x2b110, written 10b10200) and a frame has 4 bytes.
    const Fall faelle[] = {
        {{},
         16000,
         1,
         "52494646"
         "24000000"
         "57415645666d7420"
         "10000000"
         "0100"
         "0100"
         "803e0000"
         "007d0000"
         "0200"
         "1000"
         "64617461"
         "00000000"},
        {QByteArray(6, '\x01'), 44100, 2,
         "52494646"
         "2a000000"
         "57415645666d7420"
         "10000000"
         "0100"
         "0200"
         "44ac0000"
         "10b10200"
         "0400"
         "1000"
         "64617461"
         "06000000"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.rate);
        const QByteArray wav = WAVKodierer::wav(f.pcm, f.rate, f.kanaele);
        ASSERT_EQ(wav.size(), 44 + f.pcm.size());
        EXPECT_EQ(wav.left(44).toHex(), f.kopfHex);
        EXPECT_EQ(wav.mid(44), f.pcm);
    }
}

// sox reads our file as what we meant: rate, channels, bits, length.
TEST(WAVKodierer, SoxiLiestDieDatei) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("eins.wav"));
    QByteArray pcm(2 * 24000, '\0'); // 1.5 s at 16 kHz mono
    for (qsizetype i = 0; i < pcm.size(); i += 2)
        pcm[i] = static_cast<char>(i % 200);
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(WAVKodierer::wav(pcm, 16000, 1));
    // Closing flushes the buffered bytes; soxi would otherwise see a short file.
    f.close();

    // Runs soxi with one option and returns its trimmed output. EXPECT is used because ASSERT
    // cannot appear in a lambda that returns a value.
    auto soxi = [&](const char* option) {
        QProcess p;
        p.start(QStringLiteral("soxi"), {QString::fromLatin1(option), pfad});
        EXPECT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    EXPECT_EQ(soxi("-r"), QStringLiteral("16000"));
    EXPECT_EQ(soxi("-c"), QStringLiteral("1"));
    EXPECT_EQ(soxi("-b"), QStringLiteral("16"));
    EXPECT_EQ(soxi("-s"), QStringLiteral("24000"));
    EXPECT_EQ(soxi("-D"), QStringLiteral("1.500000"));
    EXPECT_EQ(soxi("-e"), QStringLiteral("Signed Integer PCM"));
}
