// The screen question and the web search against the loopback backend: the vision
// request as sent, a failed request reported as such, the search answer.
#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/QtAusgabe.h"
#include "Plattform/Anzeigesitzung.h"
#include "Vokami/Agent/VisionWerkzeuge.h"
#include "VokamiCore/Agent/AssistentPrompt.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Each test gets its own loopback backend, in-memory store and photo counter. The stored proxy URL
// leads the tools to the backend, so a test sets an answer, runs a tool to its result and then
// reads what the backend received.
class VisionGegenstelle : public ::testing::Test {
protected:
    BackendGegenstelle backend;
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    QObject waechter;
    // Counts the calls of fensterShot, which shows whether a tool used the recording's screenshot
    // or took a new photo.
    int frischeFotos = 0;
    Fensterfoto frisch;

    void SetUp() override {
        Texte::setzeSprache("de");
        Einstellungen(speicher).setze(Einst::proxyURL, backend.proxyURL());
        // Both sources are static and outlive the fixture. TearDown has to reset them, or later
        // tests in the same process would still see this device id.
        GroqKonfiguration::geraeteIDQuelle = [] { return std::optional<QString>("geraet"); };
        GroqKonfiguration::tokenQuelle = [] { return std::optional<QString>(); };
    }
    void TearDown() override {
        GroqKonfiguration::geraeteIDQuelle = nullptr;
        GroqKonfiguration::tokenQuelle = nullptr;
    }

    std::shared_ptr<const AktionsDienste> dienste() {
        AktionsDienste d;
        d.speicher = speicher;
        // The outer lambda is no coroutine, so the count goes up at the call itself and frisch is
        // read at that moment. The inner one captures nothing and takes the photo as a parameter,
        // which lives in the coroutine frame, so the task does not depend on a closure that may be
        // gone.
        d.fensterShot = [this]() -> QCoro::Task<Fensterfoto> {
            ++frischeFotos;
            return [](Fensterfoto f) -> QCoro::Task<Fensterfoto> { co_return f; }(frisch);
        };
        return std::make_shared<const AktionsDienste>(std::move(d));
    }
    // Runs the tool to its end and returns its output. The text in the Werkzeugumfeld is the
    // question that gets sent when args is empty.
    Werkzeugausgabe frage(const QJsonObject& args, std::shared_ptr<Diktatsitzung> s) {
        Werkzeugumfeld u{speicher, "Was steht da?", s, {}, &waechter};
        return ergebnis(VisionWerkzeuge::bildschirmLesen(u, dienste()).ausfuehren(args));
    }
    // With std::nullopt the session has no screenshot, and the tool has to turn to fensterShot.
    std::shared_ptr<Diktatsitzung> sitzung(std::optional<QByteArray> foto) {
        auto s = std::make_shared<Diktatsitzung>(Aufnahmemodus::aktion, nullptr, nullptr);
        s->aktionsScreenshot = std::move(foto);
        return s;
    }
};

} // namespace

TEST_F(VisionGegenstelle, FragtMitDemScreenshotDerAufnahme) {
    backend.chatAntwort = QStringLiteral("  Eine Rechnung über 20 €.  ");
    const auto aus = frage({}, sitzung(QByteArray("JPEGDATEN")));
    // The spaces around the backend's answer are trimmed before it becomes the tool's output.
    EXPECT_EQ(aus, Werkzeugausgabe::ok("Eine Rechnung über 20 €."));
    EXPECT_EQ(frischeFotos, 0);
    // ASSERT, since the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(backend.chatAnfragen().size(), 1);
    const QJsonObject k = backend.chatAnfragen()[0].json().object();
    EXPECT_EQ(k.value("temperature").toDouble(), 0.2);
    // Compared with the configuration for the same settings, so a change of the vision model does
    // not break the test.
    EXPECT_EQ(k.value("model").toString(),
              GroqKonfiguration::fuer(Aufgabe::vision, Einstellungen(speicher)).chatModell);
    const QJsonArray n = k.value("messages").toArray();
    ASSERT_EQ(n.size(), 2);
    EXPECT_EQ(n[0].toObject(),
              (QJsonObject{{"role", "system"}, {"content", AssistentPrompt::visionSystem}}));
    // The backend takes the data URL as plain text.
    EXPECT_EQ(
        n[1].toObject().value("content").toArray(),
        (QJsonArray{QJsonObject{{"type", "text"}, {"text", "ANWEISUNG: Was steht da?"}},
                    QJsonObject{{"type", "image_url"},
                                {"image_url",
                                 "data:image/jpeg;base64," +
                                     QString::fromLatin1(QByteArray("JPEGDATEN").toBase64())}}}));
    EXPECT_EQ(backend.chatAnfragen()[0].header("X-Device-Id"), "geraet");
}

// Without a picture nothing is asked, and the reason says what happened: a window with
// nothing readable in it is no session problem.
TEST_F(VisionGegenstelle, OhneBildKeinAufrufUndDerGrund) {
    // frisch is still default-constructed here, so the fresh attempt yields no picture. Which
    // reason is expected depends on whether the session runs under X11.
    const auto aus = frage({{"frage", "egal"}}, sitzung(std::nullopt));
    EXPECT_EQ(aus,
              Werkzeugausgabe::fehler(Texte::text(
                  Anzeigesitzung::istX11() ? "vision.fotoFehlgeschlagen" : "recht.bildschirm")));
    frisch = Fensterfoto{Fensterfoto::Art::nichtsLesbar, {}};
    EXPECT_EQ(frage({}, sitzung(std::nullopt)),
              Werkzeugausgabe::fehler("Auf dem Bildschirm ist nichts Lesbares zu sehen"));
    // Each of the two calls tried one fresh photo, and neither went on to the chat endpoint.
    EXPECT_EQ(frischeFotos, 2);
    EXPECT_TRUE(backend.chatAnfragen().isEmpty());
}

// A failed or empty answer is a failed analysis, not a missing permission.
TEST_F(VisionGegenstelle, FehlgeschlagenIstKeinFehlendesRecht) {
    frisch = Fensterfoto::aus("FRISCH");
    backend.chatAntwort = QStringLiteral("   ");
    EXPECT_EQ(frage({{"frage", "Was?"}}, sitzung(std::nullopt)),
              Werkzeugausgabe::fehler("Bildanalyse gerade nicht verfügbar."));
    // The blank answer came from a real request: the fresh photo's bytes are in the body as
    // base64, so the error is not due to a missing picture.
    EXPECT_TRUE(QString::fromUtf8(backend.chatAnfragen().last().koerper)
                    .contains(QString::fromLatin1(QByteArray("FRISCH").toBase64())));
    // A refused request, here with status 401, must give the same message as the blank answer
    // above.
    backend.http().skripte("POST", backend.pfad("chat/completions"), Antwort::text(401, "nein"));
    EXPECT_EQ(frage({}, sitzung(QByteArray("X"))),
              Werkzeugausgabe::fehler("Bildanalyse gerade nicht verfügbar."));
}

TEST_F(VisionGegenstelle, WebSuche) {
    // The session is null, as the search needs no recording.
    Werkzeugumfeld u{speicher, "", nullptr, {}, &waechter};
    const Werkzeug w = VisionWerkzeuge::webSuche(u);
    backend.suchAntwort = QStringLiteral("Berlin hat 3,8 Mio. Einwohner.");
    EXPECT_EQ(ergebnis(w.ausfuehren({{"query", "  Einwohner Berlin "}})),
              Werkzeugausgabe::ok("Berlin hat 3,8 Mio. Einwohner."));
    EXPECT_EQ(backend.http().anfragen("/search").last().json().object(),
              (QJsonObject{{"query", "Einwohner Berlin"}}));
    // An empty answer from a working backend is reported as no hits, which is kept apart from the
    // failed request at the end of the test.
    backend.suchAntwort.clear();
    EXPECT_EQ(ergebnis(w.ausfuehren({{"query", "x"}})), Werkzeugausgabe::fehler("Keine Treffer."));
    EXPECT_EQ(ergebnis(w.ausfuehren({{"query", "   "}})),
              Werkzeugausgabe::fehler("Keine Suchanfrage."));
    // A number is no string and is treated like the blank query before it.
    EXPECT_EQ(ergebnis(w.ausfuehren({{"query", 5}})),
              Werkzeugausgabe::fehler("Keine Suchanfrage."));
    // The tool w was built before this change and still runs into the new address, so the proxy
    // URL is read at each call and not when the tool is made.
    Einstellungen(speicher).setze(Einst::proxyURL, "http://127.0.0.1:1/openai/v1");
    EXPECT_EQ(ergebnis(w.ausfuehren({{"query", "x"}})),
              Werkzeugausgabe::fehler("Web-Suche gerade nicht verfügbar."));
}
