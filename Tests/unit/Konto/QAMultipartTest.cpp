#include "VokamiCore/Konto/QAMultipart.h"

#include <gtest/gtest.h>

#include <deque>

TEST(QAMultipart, KoerperOhneUndMitAnhaengen) {
    const QByteArray record = R"({"version":1})";
    EXPECT_EQ(QAMultipart::baue(record, std::nullopt, std::nullopt, "vokamiQA42"),
              QByteArray("--vokamiQA42\r\n"
                         "Content-Disposition: form-data; name=\"record\"\r\n"
                         "Content-Type: application/json\r\n\r\n"
                         "{\"version\":1}\r\n"
                         "--vokamiQA42--\r\n"));
    // Record, audio, screenshot: always in this order; empty bytes still make a part.
    EXPECT_EQ(QAMultipart::baue(record, QByteArray("RIFF"), QByteArray(), "B"),
              QByteArray("--B\r\nContent-Disposition: form-data; name=\"record\"\r\n"
                         "Content-Type: application/json\r\n\r\n{\"version\":1}\r\n"
                         "--B\r\nContent-Disposition: form-data; name=\"audio\"; "
                         "filename=\"audio.wav\"\r\nContent-Type: audio/wav\r\n\r\nRIFF\r\n"
                         "--B\r\nContent-Disposition: form-data; name=\"screenshot\"; "
                         "filename=\"screenshot.png\"\r\nContent-Type: image/png\r\n\r\n\r\n"
                         "--B--\r\n"));
}

// A boundary that occurs in the contents would cut a part short: it is drawn again.
TEST(QAMultipart, GrenzeWirdNeuGezogenWennSieImInhaltSteht) {
    std::deque<quint32> zahlen{123, 123456, 7, 42};
    const auto zufall = [&] {
        const quint32 z = zahlen.front();
        zahlen.pop_front();
        return z;
    };
    // "--vokamiQA123456" also contains "--vokamiQA123"; "--vokamiQA7" is in the JSON.
    const QByteArray audio = "RIFF....--vokamiQA123456....";
    const QByteArray json = R"({"vokabular":"--vokamiQA7"})";
    EXPECT_EQ(QAMultipart::waehleGrenze({json, audio, QByteArray()}, zufall), "vokamiQA42");
    EXPECT_TRUE(zahlen.empty());

    // A boundary only collides as a whole: "--vokamiQA1-" rules out 1, not 12.
    std::deque<quint32> zwei{1, 12};
    const auto naechste = [&] {
        const quint32 z = zwei.front();
        zwei.pop_front();
        return z;
    };
    EXPECT_EQ(QAMultipart::waehleGrenze({"x--vokamiQA1-"}, naechste), "vokamiQA12");
    // The draws end even when every one collides.
    int gezogen = 0;
    EXPECT_TRUE(QAMultipart::waehleGrenze({"--vokamiQA5"}, [&] {
                    ++gezogen;
                    return 5u;
                }).isEmpty());
    EXPECT_GT(gezogen, 1);
}

TEST(QAMultipart, ZufallsZahlImBereich) {
    for (int i = 0; i < 2000; ++i) {
        const quint32 z = QAMultipart::zufallsZahl();
        ASSERT_GE(z, 1u);
        ASSERT_LE(z, 999999u);
    }
}
