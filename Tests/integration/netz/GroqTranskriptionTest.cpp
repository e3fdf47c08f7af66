/*
 * Builds multipart transcription bodies and sends them to a local test peer. The Multipart tests
 * need no peer: they compare baueMultipart with a literal body, then have a Python parser split it
 * again. The Transkription tests send through a real connection, where an answer queued with
 * skripte serves one request and the peer falls back to its own answer afterwards. The planer
 * records each pause between attempts, so a test can tell how often a request was repeated.
 */
#include "VokamiCore/Dienste/GroqTranskription.h"
#include "VokamiCore/Netz/DienstFehler.h"

#include "Fakes/SofortPlaner.h"
#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/Aufgaben.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "Hilfen/QtAusgabe.h"
#include "Hilfen/TestKonfiguration.h"

#include <gtest/gtest.h>

namespace {

// The fixed seed gives the same bytes on every run, so a failure can be reproduced. The loop only
// appends: an n below the length of the head returns the head unshortened.
QByteArray wavBytes(int n) {
    // Every byte value, CR LF and the boundary's dashes included.
    QByteArray w = "RIFF\x24\x00\x00\x00WAVEfmt \r\n--vokami\r\n";
    QRandomGenerator zufall(7);
    while (w.size() < n)
        w.append(char(zufall.bounded(256)));
    return w;
}

// The body as Python's email package reads it.
QJsonObject mitPythonGelesen(const QByteArray& koerper) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("koerper");
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(koerper);
    // Closing flushes the buffered bytes; the script opens the file by path and would otherwise
    // see a short body.
    f.close();
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral(MULTIPART_PRUEFEN), pfad, GroqTranskription::grenze});
    // Exit code and output are read only after this wait. Output that is not a JSON object becomes
    // an empty object, which the caller notices by its missing parts.
    p.waitForFinished(20000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

TEST(Multipart, GoldenerKoerper) {
    const QByteArray wav = "RIFFxxxxWAVE";
    EXPECT_EQ(GroqTranskription::baueMultipart(wav, "voxtral-mini-latest", "de", "", "B"),
              QByteArray("--B\r\n"
                         "Content-Disposition: form-data; name=\"model\"\r\n\r\n"
                         "voxtral-mini-latest\r\n"
                         "--B\r\n"
                         "Content-Disposition: form-data; name=\"language\"\r\n\r\n"
                         "de\r\n"
                         "--B\r\n"
                         "Content-Disposition: form-data; name=\"response_format\"\r\n\r\n"
                         "text\r\n"
                         "--B\r\n"
                         "Content-Disposition: form-data; name=\"file\"; filename=\"audio.wav\"\r\n"
                         "Content-Type: audio/wav\r\n\r\n"
                         "RIFFxxxxWAVE"
                         "\r\n--B--\r\n"));
    // Empty language and empty prompt leave their parts out altogether instead of sending empty
    // fields.
    EXPECT_EQ(GroqTranskription::baueMultipart(wav, "m", "", "", "B"),
              QByteArray(
                  "--B\r\nContent-Disposition: form-data; name=\"model\"\r\n\r\nm\r\n"
                  "--B\r\nContent-Disposition: form-data; name=\"response_format\"\r\n\r\ntext\r\n"
                  "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"audio.wav\"\r\n"
                  "Content-Type: audio/wav\r\n\r\nRIFFxxxxWAVE\r\n--B--\r\n"));
    // The prompt belongs between language and response_format. Its trailing space must survive, so
    // the builder may not trim it.
    const QByteArray mitPrompt = GroqTranskription::baueMultipart(
        wav, "m", "fr", QString::fromUtf8("Grüße, Ærø , C++ "), "B");
    EXPECT_TRUE(
        mitPrompt.contains("name=\"language\"\r\n\r\nfr\r\n--B\r\nContent-Disposition: form-data; "
                           "name=\"prompt\"\r\n\r\n" +
                           QString::fromUtf8("Grüße, Ærø , C++ ").toUtf8() + "\r\n--B\r\n"));
}

TEST(Multipart, UnabhaengigerParserLiestDasselbe) {
    const QByteArray wav = wavBytes(32044);
    const QString prompt = QString::fromUtf8("Kubernetes, Müller, 東京");
    const auto gelesen = mitPythonGelesen(GroqTranskription::baueMultipart(
        wav, "voxtral-mini-latest", "de", prompt, GroqTranskription::grenze));
    const QJsonArray teile = gelesen.value("teile").toArray();
    // The loop and teile[4] below index without checks, so a wrong count has to end the test here.
    ASSERT_EQ(teile.size(), 5) << QJsonDocument(gelesen).toJson().toStdString();
    const QStringList namen = {"model", "language", "prompt", "response_format", "file"};
    const QStringList texte = {"voxtral-mini-latest", "de", prompt, "text"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(teile[i]["name"].toString(), namen[i]);
        EXPECT_EQ(teile[i]["text"].toString(), texte[i]);
        // isNull is true only for an explicit JSON null. A key the script left out would be
        // undefined and fail this check.
        EXPECT_TRUE(teile[i]["dateiname"].isNull());
    }
    const QJsonObject datei = teile[4].toObject();
    EXPECT_EQ(datei["name"].toString(), "file");
    EXPECT_EQ(datei["dateiname"].toString(), "audio.wav");
    EXPECT_EQ(datei["typ"].toString(), "audio/wav");
    // Length and hash stand in for the audio, which could not travel through JSON as raw bytes.
    EXPECT_EQ(datei["laenge"].toInt(), wav.size());
    EXPECT_EQ(datei["sha256"].toString(),
              QCryptographicHash::hash(wav, QCryptographicHash::Sha256).toHex());
}

class Transkription : public ::testing::Test {
protected:
    BackendGegenstelle backend;
    SofortPlaner planer;
    // The connection gets the address of the fixture's planer, so an uploader must not outlive the
    // fixture.
    GroqTranskription uploader(const QString& token = "tok", const QString& geraet = "g") {
        return GroqTranskription(
            GroqVerbindung(backendKonfig(backend.basisURL(), token, geraet), nullptr, &planer));
    }
};

TEST_F(Transkription, LaedtHochUndGibtDenGetrimmtenText) {
    backend.transkript = QStringLiteral("\n Hallo Welt  ");
    const QByteArray wav = wavBytes(2000);
    // The temporary uploader lives until the end of this full expression, by which time ergebnis
    // has returned the text. Splitting the line would destroy it before the task has run to its
    // end.
    EXPECT_EQ(ergebnis(uploader().transkribiere(wav, "de", "")), QStringLiteral("Hallo Welt"));
    const auto a = backend.http().anfragen(backend.pfad("audio/transcriptions"));
    ASSERT_EQ(a.size(), 1);
    // The boundary is spelled out here, so changing GroqTranskription::grenze alone makes this
    // test fail.
    EXPECT_EQ(a[0].header("Content-Type"), "multipart/form-data; boundary=vokamiBoundary7f3a");
    EXPECT_EQ(a[0].header("Authorization"), "Bearer tok");
    EXPECT_EQ(a[0].header("X-Backend"), "mistral");
    EXPECT_EQ(a[0].koerper, GroqTranskription::baueMultipart(wav, "voxtral-mini-latest", "de", "",
                                                             GroqTranskription::grenze));
    // With an empty prompt four parts remain: model, language, response_format and file, which
    // puts the audio at index 3.
    ASSERT_EQ(backend.letzteTeile.size(), 4);
    EXPECT_EQ(backend.letzteTeile[3].daten, wav);
}

TEST_F(Transkription, LeereOderUngueltigeAntwort) {
    backend.http().skripte("POST", backend.pfad("audio/transcriptions"),
                           Antwort::text(200, " \n\t "));
    // A blank answer is a success with an empty text, not an error.
    EXPECT_EQ(ergebnis(uploader().transkribiere("RIFF", "de", "")), QString());
    backend.http().skripte("POST", backend.pfad("audio/transcriptions"),
                           Antwort::text(200, "Hallo \xff\xfe"));
    // Invalid UTF-8 discards the whole text; the readable "Hallo" before it is not returned
    // either.
    EXPECT_EQ(ergebnis(uploader().transkribiere("RIFF", "de", "")), QString());
}

TEST_F(Transkription, FehlerKommenDurch) {
    // With neither token nor device the call fails before anything reaches the peer, as the next
    // line checks.
    EXPECT_THROW(ergebnis(uploader("", "").transkribiere("RIFF", "de", "")), DienstFehler);
    EXPECT_TRUE(backend.http().anfragen().isEmpty());
    backend.http().skripte("POST", backend.pfad("audio/transcriptions"),
                           Antwort::text(401, "nein"));
    try {
        // Only one 401 is queued. A repeated request would get the peer's normal transcript and
        // end in ADD_FAILURE.
        ergebnis(uploader().transkribiere("RIFF", "de", ""));
        ADD_FAILURE();
    } catch (const DienstFehler& f) {
        EXPECT_EQ(f, DienstFehler::http(401, "nein"));
    }
    // Busy answers are repeated like every request of the connection.
    backend.http().skripte("POST", backend.pfad("audio/transcriptions"), Antwort::text(503, ""));
    EXPECT_EQ(ergebnis(uploader().transkribiere("RIFF", "de", "")), QStringLiteral("Hallo Welt"));
    // The list covers the whole test: the single pause belongs to the 503, so the 401 caused none.
    EXPECT_EQ(planer.verzoegerungen(), std::vector<int>{400});
}
