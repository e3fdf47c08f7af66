/*
 * Sends samples through QAUpload to loopback servers and checks the raw HTTP request that arrives
 * and the log lines that are written. UploadAufbau ties a backend, a network manager and the
 * uploader together; its callbacks read members that a test may change before it calls sende.
 * Sending returns before the request has arrived, so the tests wait with warteBis before they look
 * at anything. Bodies are parsed twice, by the test backend and by Python, so that a mistake
 * shared by sender and backend would still show.
 */
#include "VokamiCore/Konto/QAUpload.h"

#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/Leckpruefung.h"
#include "Hilfen/Warten.h"
#include "LogZeilen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Only modus varies, so a test can recognise a sample by it in the body. The caller sets hatAudio
// and hatScreenshot itself. The umlaut and ß in vokabular make the JSON comparison depend on UTF-8
// surviving the trip.
QARecord record(const QString& modus) {
    QARecord r;
    r.timestamp = QStringLiteral("2026-03-01T09:30:05Z");
    r.name = QStringLiteral("Ada");
    r.modus = modus;
    r.backend = QStringLiteral("mistral");
    r.modell = QStringLiteral("mistral-medium-latest");
    r.sprache = QStringLiteral("de");
    r.vokabular = QStringLiteral("Größe");
    r.appBundle = QStringLiteral("Gedit");
    r.appVersion = QStringLiteral("0.1.0");
    return r;
}

// The parts of a body as Python's email parser reads them.
QJsonArray pythonTeile(const QByteArray& koerper, const QByteArray& grenze) {
    // The folder is deleted when the function returns, which is after Python has finished or the
    // wait has run out.
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("koerper"));
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(koerper);
    // Closing flushes the buffered bytes; without it Python could read a shortened body.
    f.close();
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral(MULTIPART_PRUEFEN), pfad, QString::fromLatin1(grenze)});
    p.waitForFinished(20000);
    // The streamed text is evaluated only when the check fails. That matters because reading
    // standard output empties it: on success it is still there for the JSON parser below, on
    // failure it goes into the message and the result is an empty array.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString()
                               << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("teile").toArray();
}

// The member order matters. basis is built from backend, and upload takes the address of nam, so
// both must come first; on destruction upload goes before the manager and the server it uses. The
// callbacks capture this, so an instance must stay where it was built.
struct UploadAufbau {
    BackendGegenstelle backend;
    QNetworkAccessManager nam;
    std::optional<QString> token = QStringLiteral("tok-konto-1");
    std::deque<quint32> zahlen; // empty: the system's generator
    QString basis = backend.http().basis() + QStringLiteral("/openai/v1");
    QAUpload upload{{[this] { return token; }, [this] { return QUrl(basis); },
                     QStringLiteral("geraet-1"), &nam,
                     [this] {
                         // Draws take numbers from the front, one each. With {123, 777} the first
                         // draw gives 123 and the second 777; once the queue is empty, further
                         // draws give 4711.
                         if (zahlen.empty()) return QAMultipartZahl();
                         const quint32 z = zahlen.front();
                         zahlen.pop_front();
                         return z;
                     }}};
    static quint32 QAMultipartZahl() { return 4711; }
};

} // namespace

TEST(QAUpload, KoerperUndKopfzeilen) {
    const QByteArray audio = "RIFF\x10\0\0\0WAVEdata" + QByteArray(64, '\x7f');
    // Holds a line that begins with two dashes, as a delimiter does, but without the boundary
    // after them. A parser must keep it as part of the image.
    const QByteArray png = "\x89PNG\r\n\x1a\n-- nicht die Grenze";
    struct Fall {
        const char* name;
        std::optional<QByteArray> audio;
        std::optional<QByteArray> screenshot;
        QStringList namen;
    };
    const Fall faelle[] = {
        {"record", std::nullopt, std::nullopt, {"record"}},
        {"audio", audio, std::nullopt, {"record", "audio"}},
        {"audio und png", audio, png, {"record", "audio", "screenshot"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        UploadAufbau a;
        // One number is enough because none of the payloads contains this boundary. A second draw
        // would yield a different number and fail the header check.
        a.zahlen = {90210};
        QARecord r = record(QStringLiteral("diktat"));
        // The flags are part of the record, so they are set before sending and follow from the
        // same optionals that are passed to sende.
        r.hatAudio = f.audio.has_value();
        r.hatScreenshot = f.screenshot.has_value();
        const LogZeilen log;
        a.upload.sende(r, f.audio, f.screenshot);
        // An assertion rather than an expectation, since the next line indexes the first sample.
        ASSERT_TRUE(warteBis([&] { return a.backend.proben.size() == 1; }));
        const Anfrage& anfrage = a.backend.proben[0].anfrage;
        EXPECT_EQ(anfrage.methode, "POST");
        EXPECT_EQ(anfrage.ziel, "/collect"); // the base's own path is replaced
        EXPECT_EQ(anfrage.header("Authorization"), "Bearer tok-konto-1");
        EXPECT_EQ(anfrage.header("X-Device-Id"), "geraet-1");
        EXPECT_EQ(anfrage.header("Content-Type"), "multipart/form-data; boundary=vokamiQA90210");
        EXPECT_TRUE(anfrage.koerper.startsWith("--vokamiQA90210\r\n"));
        EXPECT_TRUE(anfrage.koerper.endsWith("--vokamiQA90210--\r\n"));

        const QList<MultipartTeil> teile = a.backend.proben[0].teile;
        const QJsonArray py = pythonTeile(anfrage.koerper, "vokamiQA90210");
        // Both counts must match before the loop and the fixed indices below may be used.
        ASSERT_EQ(teile.size(), f.namen.size());
        ASSERT_EQ(py.size(), f.namen.size());
        for (int i = 0; i < f.namen.size(); ++i) {
            EXPECT_EQ(teile[i].name, f.namen[i]);
            EXPECT_EQ(py[i].toObject().value("name").toString(), f.namen[i]);
        }
        EXPECT_EQ(teile[0].typ, "application/json");
        EXPECT_EQ(teile[0].daten, r.jsonDaten());
        EXPECT_EQ(py[0].toObject().value("text").toString().toUtf8(), r.jsonDaten());
        if (f.audio) {
            EXPECT_EQ(teile[1].dateiname, "audio.wav");
            EXPECT_EQ(teile[1].typ, "audio/wav");
            EXPECT_EQ(teile[1].daten, *f.audio);
            EXPECT_EQ(py[1].toObject().value("laenge").toInt(), f.audio->size());
        }
        // Index 2 holds only because the case with a screenshot also has audio. A case with a
        // screenshot alone would have it at index 1.
        if (f.screenshot) {
            EXPECT_EQ(teile[2].dateiname, "screenshot.png");
            EXPECT_EQ(teile[2].typ, "image/png");
            EXPECT_EQ(teile[2].daten, *f.screenshot);
        }
        EXPECT_TRUE(log.neue().isEmpty()) << "200 writes nothing";
    }
}

// Audio that holds the first drawn boundary would end the part early: a new one is drawn.
TEST(QAUpload, AudioMitDerGrenzeBleibtLesbar) {
    UploadAufbau a;
    // The audio below contains "--vokamiQA123", so 123 has to be rejected and 777 used.
    a.zahlen = {123, 777};
    // A complete delimiter line followed by a header and a blank line: with boundary 123 a parser
    // would see a third part here and cut the audio after "RIFF".
    const QByteArray audio = "RIFF\r\n--vokamiQA123\r\nContent-Disposition: x\r\n\r\nboese";
    QARecord r = record(QStringLiteral("diktat"));
    r.hatAudio = true;
    a.upload.sende(r, audio, std::nullopt);
    ASSERT_TRUE(warteBis([&] { return a.backend.proben.size() == 1; }));
    const Anfrage& anfrage = a.backend.proben[0].anfrage;
    EXPECT_EQ(anfrage.header("Content-Type"), "multipart/form-data; boundary=vokamiQA777");
    const auto teile = a.backend.proben[0].teile;
    ASSERT_EQ(teile.size(), 2);
    EXPECT_EQ(teile[1].daten, audio);
    const QJsonArray py = pythonTeile(anfrage.koerper, "vokamiQA777");
    ASSERT_EQ(py.size(), 2);
    // The full length shows that Python did not end the part at the embedded delimiter either.
    EXPECT_EQ(py[1].toObject().value("laenge").toInt(), audio.size());
}

// Each block builds its own setup, so tokens, scripted answers and recorded requests do not carry
// over from one case to the next.
TEST(QAUpload, AblaufTabelle) {
    // No token: nothing is sent and nothing is logged. The sample sent with the token
    // back is the barrier: once it has arrived, the first would have too.
    {
        UploadAufbau a;
        a.token.reset();
        const LogZeilen log;
        a.upload.sende(record("diktat"), std::nullopt, std::nullopt);
        a.token = QStringLiteral("tok-konto-1");
        a.upload.sende(record("edit"), std::nullopt, std::nullopt);
        ASSERT_TRUE(warteBis([&] { return !a.backend.http().anfragen().isEmpty(); }));
        const auto anfragen = a.backend.http().anfragen();
        ASSERT_EQ(anfragen.size(), 1);
        // The search text has no space after the colon, so it relies on the record being written
        // as compact JSON.
        EXPECT_TRUE(anfragen[0].koerper.contains(R"("modus":"edit")"));
        EXPECT_TRUE(log.neue().isEmpty());
    }
    // Only 200 counts as success.
    {
        UploadAufbau a;
        // 201 is a good choice because Qt does not report it as a network error; only a check of
        // the status code itself can produce the log line.
        a.backend.probeStatus = 201;
        const LogZeilen log;
        a.upload.sende(record("diktat"), std::nullopt, std::nullopt);
        ASSERT_TRUE(warteBis([&] { return !log.neue().isEmpty(); }));
        EXPECT_EQ(log.neue(), QStringList({"QA-Upload HTTP 201"}));
    }
    // Two back to back: both arrive, in order, although the first is not answered yet.
    {
        UploadAufbau a;
        // The lambda is called on the spot and only builds the answer, which is held back for 800
        // ms.
        a.backend.http().skripte("POST", "/collect", [] {
            Antwort x = Antwort::text(200, "");
            x.verzoegerungMs = 800;
            return x;
        }());
        a.upload.sende(record("diktat"), std::nullopt, std::nullopt);
        a.upload.sende(record("edit"), std::nullopt, std::nullopt);
        ASSERT_TRUE(warteBis([&] { return a.backend.http().anfragen("/collect").size() == 2; }));
        const auto erste = a.backend.http().anfragen("/collect");
        EXPECT_TRUE(erste[0].koerper.contains(R"("modus":"diktat")"));
        EXPECT_TRUE(erste[1].koerper.contains(R"("modus":"edit")"));
        // Each request has its own boundary in the header and the body.
        for (const Anfrage& x : erste) {
            const QByteArray grenze = Multipart::grenze(x.header("Content-Type"));
            // Accepts 1 to 999999 without leading zeros: one digit from 1 to 9, then up to five
            // more. 4711 matches, while 0 and 1000000 do not.
            EXPECT_TRUE(QRegularExpression("^vokamiQA[1-9][0-9]{0,5}$")
                            .match(QString::fromLatin1(grenze))
                            .hasMatch());
            EXPECT_TRUE(x.koerper.startsWith("--" + grenze + "\r\n"));
        }
    }
    // No answer at all.
    {
        UploadAufbau a;
        // Listening briefly lets the system pick a free port. The number must be read before
        // close, as a closed server reports port 0, and the server must be closed before sending,
        // or the connection would be accepted instead of refused.
        QTcpServer frei;
        frei.listen(QHostAddress::LocalHost);
        a.basis = QStringLiteral("http://127.0.0.1:%1").arg(frei.serverPort());
        frei.close();
        const LogZeilen log;
        a.upload.sende(record("diktat"), std::nullopt, std::nullopt);
        ASSERT_TRUE(warteBis([&] { return !log.neue().isEmpty(); }));
        EXPECT_EQ(log.neue(), QStringList({"QA-Upload Fehler: Connection refused"}));
    }
}

// The network manager goes away while a sample is still on its way (the program ends): the
// upload's coroutine ends all the same, quietly. A frame left behind would be reported by
// the leak checker of the sanitizer build when this test's process ends.
TEST(QAUpload, NetzverwalterWegVorDerAntwort) {
    NUR_MIT_LECKPRUEFUNG();
    // A peer that takes the request and never says a word.
    QTcpServer stumm;
    ASSERT_TRUE(stumm.listen(QHostAddress::LocalHost));
    QByteArray empfangen;
    QObject::connect(&stumm, &QTcpServer::newConnection, [&] {
        // One newConnection signal can stand for several waiting connections, so the loop takes
        // them until none is left.
        while (QTcpSocket* s = stumm.nextPendingConnection())
            QObject::connect(s, &QTcpSocket::readyRead,
                             [s, &empfangen] { empfangen += s->readAll(); });
    });
    const LogZeilen log;
    {
        // Leaving this block destroys upload first and then nam, while the server has still not
        // answered.
        QNetworkAccessManager nam;
        QAUpload upload({[] { return std::optional<QString>(QStringLiteral("tok")); },
                         [&stumm] {
                             return QUrl(
                                 QStringLiteral("http://127.0.0.1:%1").arg(stumm.serverPort()));
                         },
                         QStringLiteral("geraet"),
                         &nam,
                         {}});
        upload.sende(record("diktat"), QByteArray(3200, '\0'), std::nullopt);
        // More bytes than the audio alone have arrived, so the request is really on the wire when
        // the block ends, not just queued.
        ASSERT_TRUE(warteBis([&] { return empfangen.size() > 3200; }));
    }
    // The condition is never true, so this always waits the full 100 ms. It gives late events a
    // chance to run and to log something before the check.
    warteBis([] { return false; }, 100);
    EXPECT_TRUE(log.neue().isEmpty()) << log.neue().join('\n').toStdString();
}
