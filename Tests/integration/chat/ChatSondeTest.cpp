// The command-line probe as a child process against the loopback backend: it sends the
// text the way a dictation does and prints the streamed increments.
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/TestUmgebung.h"
#include "Hilfen/Warten.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include "Hilfen/QtAusgabe.h"

#include <gtest/gtest.h>

namespace {

// Result of one run of the probe. The two outputs are kept apart because the tests compare
// standard output line by line, "Δ" for an increment and "=" for the final text, while messages on
// standard error are only searched for a word.
struct SondenLauf {
    int code = -1;
    QStringList zeilen; // standard output
    QString meldungen;  // standard error
};

class ChatSonde : public ::testing::Test {
protected:
    BackendGegenstelle backend;
    Einstellungen einst = Einstellungen::standard();

    // Settings are not passed as arguments, yet the child follows them, so they must be set before
    // sonde() starts it. With the clipboard mode on, the request is not streamed, hence false for
    // the tests that expect increments.
    ChatSonde() { einst.setze(Einst::zwischenablageModus, false); }

    // The line break at the end is deliberate: the request must carry "Bearer konto-token" without
    // it. The file is closed, and so written out, when f goes out of scope, before the child
    // starts.
    QString tokenDatei() {
        const QString pfad = TestUmgebung::wurzel() + QStringLiteral("/token");
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("konto-token\n");
        return pfad;
    }

    SondenLauf sonde(QStringList argumente, const QByteArray& eingabe = {}) {
        QProcess p;
        p.setProgram(QStringLiteral(CHAT_SONDE));
        p.setArguments(QStringList{"--proxy", backend.proxyURL(), "--token-datei", tokenDatei()} +
                       argumente);
        p.start();
        EXPECT_TRUE(p.waitForStarted(5000));
        p.write(eingabe);
        // Signals the end of the input; a child reading standard input to its end would otherwise
        // wait until the time limit.
        p.closeWriteChannel();
        // The peer lives in this process: keep its event loop running while the child works.
        EXPECT_TRUE(warteBis([&] { return p.state() == QProcess::NotRunning; }, 20000));
        SondenLauf l;
        l.code = p.exitCode();
        // Line breaks inside a text are printed escaped as \n, so each increment stays on one line
        // and splitting is unambiguous.
        l.zeilen = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        l.meldungen = QString::fromUtf8(p.readAllStandardError());
        return l;
    }
};

} // namespace

TEST_F(ChatSonde, StreamtWieEinDiktat) {
    einst.setze(Einst::vokabular, QStringLiteral("Kubernetes"));
    // Four chunks give three increments: "<thi" is held back, and the second chunk completes the
    // tag, closes the block and leaves only "Hallo".
    backend.chatTeile = {"<thi", "nk>erst denken</think>Hallo", " Welt,\n", "\"gut\"."};
    // Separate arguments are joined with blanks, giving the user message "eins zwei drei".
    const SondenLauf l = sonde({"eins", "zwei", "drei"});
    EXPECT_EQ(l.code, 0) << l.meldungen.toStdString();
    EXPECT_EQ(l.zeilen, (QStringList{R"(Δ "Hallo")", R"(Δ " Welt,\n")", R"(Δ "\"gut\".")",
                                     R"(= "Hallo Welt,\n\"gut\".")"}));

    const auto anfragen = backend.chatAnfragen();
    ASSERT_EQ(anfragen.size(), 1);
    const Anfrage& a = anfragen[0];
    EXPECT_EQ(a.header("X-Zweck"), "cleanup");
    EXPECT_EQ(a.header("Authorization"), "Bearer konto-token");
    EXPECT_EQ(a.header("X-Device-Id").size(), 64);
    const QJsonObject koerper = a.json().object();
    EXPECT_EQ(koerper.value("stream"), QJsonValue(true));
    const QJsonArray nachrichten = koerper.value("messages").toArray();
    ASSERT_EQ(nachrichten.size(), 2);
    // The composed prompt with its separator, as the backend expects it.
    EXPECT_EQ(nachrichten[0].toObject().value("content").toString(),
              einst.effektiverCleanupPrompt());
    EXPECT_TRUE(einst.effektiverCleanupPrompt().contains(QChar(0x241E)));
    EXPECT_EQ(nachrichten[1].toObject().value("content").toString(), "eins zwei drei");
}

TEST_F(ChatSonde, KurzerTextWirdDirektEingefuegt) {
    // Without a text argument the probe reads standard input. The two words come back with their
    // line break and no request is made, whereas the three words of the other tests do reach the
    // backend.
    const SondenLauf l = sonde({}, "Hallo Welt\n");
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(l.zeilen, QStringList{R"(= "Hallo Welt\n")"});
    EXPECT_TRUE(backend.chatAnfragen().isEmpty());
}

TEST_F(ChatSonde, FehlgeschlagenerStromWirdEinEinfacherAufruf) {
    // The scripted 400 answers only the first, streamed request; the second one gets chatAntwort.
    // Nothing was streamed before the failure, so there is no "Δ" line.
    backend.http().skripte("POST", backend.pfad("chat/completions"), Antwort::text(400, "nein"));
    backend.chatAntwort = QStringLiteral("Sauber.");
    const SondenLauf l = sonde({"eins zwei drei"});
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(l.zeilen, QStringList{R"(= "Sauber.")"});
    EXPECT_TRUE(l.meldungen.contains("Stream fehlgeschlagen")) << l.meldungen.toStdString();
    const auto anfragen = backend.chatAnfragen();
    ASSERT_EQ(anfragen.size(), 2);
    EXPECT_EQ(anfragen[1].json().object().value("stream"), QJsonValue(false));
}

TEST_F(ChatSonde, ZwischenablageModusOhneStreamUndFehlerMitArt) {
    // Overrides the fixture's value. The single request is then the plain one, and its 401 is
    // final: no second attempt, no "=" line, exit code 1 and the kind "auth" on standard error.
    einst.setze(Einst::zwischenablageModus, true);
    backend.http().skripte("POST", backend.pfad("chat/completions"), Antwort::text(401, "wer?"));
    const SondenLauf l = sonde({"eins zwei drei"});
    EXPECT_EQ(l.code, 1);
    EXPECT_TRUE(l.zeilen.isEmpty());
    EXPECT_TRUE(l.meldungen.contains("auth")) << l.meldungen.toStdString();
    const auto anfragen = backend.chatAnfragen();
    ASSERT_EQ(anfragen.size(), 1);
    EXPECT_EQ(anfragen[0].json().object().value("stream"), QJsonValue(false));
}
