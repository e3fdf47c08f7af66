/*
 * Drives a streaming dictation client end to end against scripted WebSocket peers and checks the
 * frames on the wire, the callbacks, the results and the log. The usual course is starte, sende
 * for audio, then beende, whose task often runs beside the test body so the peer can be inspected
 * or the clock moved while it waits. Socket traffic is awaited in real time with warteBis, while
 * time limits and keep-alives hang on a fake clock that tests advance by hand. A silent peer plus
 * an unmoved clock therefore shows that a result came from an event, not from a timeout.
 */
#include "VokamiCore/Dienste/EUStreamClient.h"
#include "VokamiCore/Dienste/StreamTranskript.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include "Fakes/FakePlaner.h"
#include "Gegenstellen/BackendGegenstelle.h"
#include "Gegenstellen/DeepgramGegenstelle.h"
#include "Gegenstellen/StoerGegenstelle.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/QtAusgabe.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Every element of teil appears in ganz, in the same order.
bool istTeilfolge(const QStringList& teil, const QStringList& ganz) {
    // The position in ganz is kept from one element to the next, which is what enforces the order.
    // With ganz {Hal, Hallo}, looking for {Hallo, Hal} finds Hallo at 1, goes on from 2 and fails
    // on Hal.
    qsizetype j = 0;
    for (const QString& t : teil) {
        while (j < ganz.size() && ganz[j] != t)
            ++j;
        if (j == ganz.size()) return false;
        // Steps past the match, so an element listed twice in teil must also occur twice in ganz.
        ++j;
    }
    // An empty teil passes too, so a caller that needs at least one element has to check that
    // itself.
    return true;
}

// Returns the whole log, not only the current test's lines. Tests that need only their own lines
// note the file's size first and seek to it.
QString logInhalt() {
    QFile f(geschriebenesLog());
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Member order matters here: client comes last, so it is destroyed first, while the peers, the
// clock and the strings its lambdas refer to still exist.
class Stream : public ::testing::Test {
protected:
    BackendGegenstelle backend;
    DeepgramGegenstelle deepgram;
    FakePlaner uhr;
    // Initialised from backend, so it must stay declared after it. Tests overwrite it to send the
    // client to another address.
    QString proxy = backend.proxyURL();
    // Unset means the client has no key and streams through the backend; a usable key together
    // with fast mode switches it to Deepgram directly.
    std::optional<QString> deepgramKey;
    QStringList deltas, segmente;
    std::unique_ptr<EUStreamClient> client;

    void SetUp() override { client = neuerClient(); }

    // The proxy and key sources are lambdas over the fixture's fields, so a test can change either
    // after the client is built and the next starte sees it. The Deepgram base address, by
    // contrast, is copied once here.
    std::unique_ptr<EUStreamClient> neuerClient() {
        EUStreamClient::Quellen q;
        q.proxyURL = [this] { return proxy; };
        q.token = [] { return std::optional<QString>("konto-token"); };
        q.geraeteID = [] { return std::optional<QString>("geraet-1"); };
        q.deepgramKey = [this] { return deepgramKey; };
        q.deepgramBasis = QUrl(deepgram.basisURL());
        auto c = std::make_unique<EUStreamClient>(q, &uhr);
        // Each entry is the whole transcript so far, not the piece that was added: the pieces
        // "Hal" and "lo" are recorded as "Hal" and "Hallo".
        c->onDelta = [this](const QString& t) { deltas.append(t); };
        c->onSegment = [this](const QString& t) { segmente.append(t); };
        return c;
    }

    // Waits for the anzahl-th WebSocket this peer has seen, counted from 1 and including closed
    // ones, so 2 means the first reconnect. Gives nullptr if it does not come in time.
    WsVerbindung* warteAufStream(HttpGegenstelle& http, int anzahl = 1) {
        if (!warteBis([&] { return http.wsVerbindungen().size() >= anzahl; })) return nullptr;
        return http.wsVerbindungen()[anzahl - 1];
    }
    // Waits until the peer has received n frames of that kind on the connection.
    static bool empfangen(WsVerbindung* ws, WsRahmen::Art art, int n) {
        // Counts from the opening of the connection, across runs. In backend mode two text frames
        // mean that the start frame and the end marker of the first run have arrived.
        return warteBis([&] { return ws->empfangen(art).size() >= n; });
    }
    static void sendeJson(WsVerbindung* ws, const QJsonObject& o) {
        BackendGegenstelle::sendeJson(ws, o);
    }
};

} // namespace

// The reference run in backend mode. Fast mode alone does not make it direct, because no Deepgram
// key is set.
TEST_F(Stream, EinLaufImBackend) {
    ASSERT_TRUE(client->starte("Kubernetes, Vokami", "de", true));
    EXPECT_TRUE(client->diktatAktiv());
    EXPECT_FALSE(client->direktModus());
    auto* ws = warteAufStream(backend.http());
    ASSERT_TRUE(ws);
    const Anfrage& h = ws->handshake();
    EXPECT_EQ(h.pfad, "/eu/stream");
    EXPECT_EQ(h.header("Authorization"), "Bearer konto-token");
    EXPECT_EQ(h.header("X-Device-Id"), "geraet-1");

    // Each chunk is filled with its own letter, so a swapped, lost or doubled chunk shows up in
    // the comparison below.
    for (int i = 0; i < 5; ++i)
        client->sende(QByteArray(2720, char('a' + i)));
    auto ende = starte(client->beende());
    ASSERT_TRUE(empfangen(ws, WsRahmen::Art::text, 2));
    EXPECT_EQ(ergebnisVon(ende), QString("Hallo Welt"));
    EXPECT_FALSE(client->diktatAktiv());

    // Start frame, the chunks in order, then the end marker.
    const auto rahmen = ws->empfangen();
    // One start frame, five chunks and one end marker make 7, which puts chunk i at index 1 + i
    // and the marker at 6.
    ASSERT_EQ(rahmen.size(), 7);
    const QJsonObject start = QJsonDocument::fromJson(rahmen[0].daten).object();
    // Compared as parsed objects, so the order of the keys on the wire does not matter.
    EXPECT_EQ(
        start,
        (QJsonObject{{"vokabular", "Kubernetes, Vokami"}, {"sprache", "de"}, {"schnell", true}}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rahmen[1 + i].art, WsRahmen::Art::binaer);
        EXPECT_EQ(rahmen[1 + i].daten, QByteArray(2720, char('a' + i)));
    }
    EXPECT_EQ(rahmen[6].art, WsRahmen::Art::text);
    EXPECT_EQ(rahmen[6].text(), "END");
    EXPECT_TRUE(logInhalt().contains(
        QString::fromUtf8("🇪🇺 EU-Stream geöffnet (Deepgram, Vokabular gesetzt, Sprache de)")));
    // "Hallo Welt" has 10 characters, counting the space.
    EXPECT_TRUE(logInhalt().contains(QString::fromUtf8("🏁 EU-Stream final empfangen (10 Z.)")));
}

// The transcript grows by "Hal" and "lo", skips the unknown key, and is replaced by the text frame
// with "Hallo Welt". The segment frame only triggers the callback; its own value "egal" is not
// passed on. In the next frame the text is a number and is ignored, while its delta still appends
// "!".
TEST_F(Stream, RahmenfolgeBautDasTranskript) {
    backend.antwortAufEnde = {
        QJsonObject{{"delta", "Hal"}},        QJsonObject{{"delta", "lo"}},
        QJsonObject{{"unbekannt", 1}},        QJsonObject{{"text", "Hallo Welt"}},
        QJsonObject{{"segment", "egal"}},     QJsonObject{{"text", 3}, {"delta", "!"}},
        QJsonObject{{"final", "Hallo Welt."}}};
    ASSERT_TRUE(client->starte("", "", false));
    EXPECT_EQ(ergebnis(client->beende()), QString("Hallo Welt."));
    // The final is the result of beende but does not overwrite the running transcript, hence the
    // exclamation mark here and the full stop above.
    EXPECT_EQ(client->voll(), "Hallo Welt!");
    // Frames of one turn reach the callbacks once, with the transcript of that moment, and
    // before the final.
    EXPECT_TRUE(istTeilfolge(deltas, {"Hal", "Hallo", "Hallo Welt", "Hallo Welt!"}))
        << deltas.join(", ").toStdString();
    ASSERT_FALSE(deltas.isEmpty());
    EXPECT_EQ(deltas.last(), "Hallo Welt!");
    ASSERT_EQ(segmente.size(), 1);
    // Both values are valid: it depends on whether the "!" frame was handled in the same turn as
    // the segment frame.
    EXPECT_TRUE(segmente[0] == "Hallo Welt" || segmente[0] == "Hallo Welt!")
        << segmente.join(", ").toStdString();
    const QJsonObject start =
        QJsonDocument::fromJson(backend.letzterStream()->empfangen()[0].daten).object();
    // An empty language goes to the backend as it is, although the log line below names de for it.
    EXPECT_EQ(start, (QJsonObject{{"vokabular", ""}, {"sprache", ""}, {"schnell", false}}));
    EXPECT_TRUE(logInhalt().contains(QString::fromUtf8("(Voxtral, Vokabular —, Sprache de)")));
}

TEST_F(Stream, FinalVorUndNachBeende) {
    backend.beiRahmen = [](WsVerbindung* ws, const WsRahmen& r) {
        // Of the client's text frames only the start frame begins with a brace, so the peer
        // answers at once and not again on "END".
        if (r.art == WsRahmen::Art::text && r.text().startsWith('{'))
            sendeJson(ws, {{"final", "frueh"}});
    };
    ASSERT_TRUE(client->starte("", "de", true));
    ASSERT_TRUE(warteBis([&] { return !client->diktatAktiv(); }));
    // Already resolved: beende() returns at once, without the 6 s wait.
    auto lauf = starte(client->beende());
    EXPECT_EQ(ergebnisVon(lauf), QString("frueh"));
    EXPECT_EQ(uhr.jetzt(), 0);
}

// An error frame ends the run just as a final does, only without a text, so beende need not wait
// for its time limit.
TEST_F(Stream, FehlerrahmenLoestMitNichtsAuf) {
    backend.antwortAufEnde = {QJsonObject{{"error", "kaputt"}}};
    ASSERT_TRUE(client->starte("", "de", true));
    EXPECT_EQ(ergebnis(client->beende()), std::nullopt);
    EXPECT_TRUE(logInhalt().contains(R"(EU-Stream Server-Fehler: {"error":"kaputt"})"));
    // The socket stays: the next run reuses it.
    EXPECT_TRUE(client->verbunden());
    backend.antwortAufEnde = {QJsonObject{{"final", "zwei"}}};
    ASSERT_TRUE(client->starte("", "de", true));
    EXPECT_EQ(ergebnis(client->beende()), QString("zwei"));
    EXPECT_EQ(backend.streams().size(), 1);
}

TEST_F(Stream, WarmerSocketWirdWiederverwendet) {
    ASSERT_TRUE(client->starte("", "de", true));
    EXPECT_EQ(ergebnis(client->beende()), QString("Hallo Welt"));
    backend.antwortAufEnde = {QJsonObject{{"final", "zweiter Lauf"}}};
    // The language changes, yet the socket can stay: in backend mode the settings travel in each
    // run's start frame, not in the handshake.
    ASSERT_TRUE(client->starte("", "en", true));
    EXPECT_EQ(client->lauf(), 2);
    // The first run was answered with a final alone, and a final does not go through onDelta.
    EXPECT_TRUE(deltas.isEmpty());
    EXPECT_EQ(ergebnis(client->beende()), QString("zweiter Lauf"));
    EXPECT_EQ(backend.streams().size(), 1);
    EXPECT_EQ(backend.http().anzahlVerbindungen(), 1);
    EXPECT_EQ(backend.letzterStream()->texte().size(), 4); // two start frames, two end markers
    EXPECT_TRUE(logInhalt().contains(
        QString::fromUtf8("EU-Stream warm weiterverwendet (Deepgram, Vokabular —, Sprache en)")));
}

TEST_F(Stream, ZeitlimitNachSechsSekunden) {
    // With no answers set, the peer stays silent after the end marker, so only the clock can end
    // the run.
    backend.antwortAufEnde = {};
    ASSERT_TRUE(client->starte("", "de", true));
    auto* ws = warteAufStream(backend.http());
    auto lauf = starte(client->beende());
    // The arrival of the end marker shows that beende is under way before the clock is moved.
    ASSERT_TRUE(empfangen(ws, WsRahmen::Art::text, 2));
    uhr.vorspulen(5999);
    // Lets a resumption that is already queued run; without this, the check below could pass
    // although the wait had ended too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(lauf->fertig);
    uhr.vorspulen(1);
    EXPECT_EQ(ergebnisVon(lauf), std::nullopt);
    EXPECT_FALSE(client->diktatAktiv());
}

// Two explicit signals and the one beende would send are three chances for an end marker, and
// exactly one may reach the peer.
TEST_F(Stream, EndemarkeNurEinmal) {
    ASSERT_TRUE(client->starte("", "de", true));
    client->endeSignalisieren();
    client->endeSignalisieren();
    EXPECT_EQ(ergebnis(client->beende()), QString("Hallo Welt"));
    // Expected to run out: it gives a surplus frame 100 ms to arrive, as otherwise the comparison
    // could come too early to see it.
    warteBis([&] { return backend.letzterStream()->texte().size() > 2; }, 100);
    // The start frame is compared with itself, so this checks only that there are two text frames
    // and that the second is "END".
    EXPECT_EQ(backend.letzterStream()->texte(),
              (QStringList{backend.letzterStream()->texte()[0], "END"}));
}

TEST_F(Stream, AbbruchLoestWartendesBeendeAuf) {
    backend.antwortAufEnde = {};
    ASSERT_TRUE(client->starte("", "de", true));
    auto* ws = warteAufStream(backend.http());
    auto lauf = starte(client->beende());
    ASSERT_TRUE(empfangen(ws, WsRahmen::Art::text, 2));
    // The clock has not moved, so it is the abort itself that must wake the waiting beende, with
    // no text.
    client->brichAb();
    EXPECT_EQ(ergebnisVon(lauf), std::nullopt);
    EXPECT_FALSE(client->diktatAktiv());
    // A final after the abort resumes nothing and starts nothing.
    sendeJson(ws, {{"final", "zu spaet"}});
    // The condition never holds, so this is a plain pause of 50 ms in which the late frame can be
    // received and handled.
    warteBis([] { return false; }, 50);
    EXPECT_FALSE(client->diktatAktiv());
}

// The late final of an aborted run must never become the next run's transcript.
TEST_F(Stream, SpaetesFinalErreichtNieDenNaechstenLauf) {
    backend.antwortAufEnde = {};
    ASSERT_TRUE(client->starte("", "de", true));
    auto* alt = warteAufStream(backend.http());
    client->sende("pcm");
    client->brichAb(); // e.g. the user pressed Escape
    ASSERT_TRUE(client->starte("", "de", true));
    // An aborted run's socket is not reused: frames carry no run number, so a late final on a
    // shared socket could not be told from the new run's.
    auto* neu = warteAufStream(backend.http(), 2);
    ASSERT_TRUE(neu);
    EXPECT_NE(alt, neu);
    // The aborted run's final arrives now, on the old socket if it is still open.
    if (alt->offen()) sendeJson(alt, {{"final", "abgebrochener Text"}});
    warteBis([] { return false; }, 50);
    EXPECT_TRUE(client->diktatAktiv());
    EXPECT_EQ(client->voll(), "");
    backend.antwortAufEnde = {QJsonObject{{"final", "neuer Text"}}};
    EXPECT_EQ(ergebnis(client->beende()), QString("neuer Text"));
    // The old socket got the end marker before it was closed, and no audio of the new run.
    EXPECT_TRUE(warteBis([&] { return !alt->offen(); }));
    EXPECT_TRUE(alt->texte().contains("END"));
    EXPECT_EQ(neu->empfangen(WsRahmen::Art::binaer).size(), 0);
}

// The same rule as after an abort, for a run given up at its time limit: its answer may still be
// on the way, so the next run needs a second connection.
TEST_F(Stream, SpaetesFinalNachZeitlimitErreichtNieDenNaechstenLauf) {
    backend.antwortAufEnde = {};
    ASSERT_TRUE(client->starte("", "de", true));
    auto* alt = warteAufStream(backend.http());
    auto lauf = starte(client->beende());
    ASSERT_TRUE(empfangen(alt, WsRahmen::Art::text, 2));
    uhr.vorspulen(6000);
    EXPECT_EQ(ergebnisVon(lauf), std::nullopt);
    ASSERT_TRUE(client->starte("", "de", true));
    auto* neu = warteAufStream(backend.http(), 2);
    ASSERT_TRUE(neu);
    if (alt->offen()) sendeJson(alt, {{"final", "alter Text"}});
    warteBis([] { return false; }, 50);
    EXPECT_TRUE(client->diktatAktiv());
    backend.antwortAufEnde = {QJsonObject{{"final", "neuer Text"}}};
    EXPECT_EQ(ergebnis(client->beende()), QString("neuer Text"));
}

TEST_F(Stream, AudioEinesAltenLaufsErreichtDenNeuenNicht) {
    ASSERT_TRUE(client->starte("", "de", true));
    auto* alt = warteAufStream(backend.http());
    // Makes sure the old socket is open, so that the chunk below is not held back merely by an
    // unfinished handshake.
    ASSERT_TRUE(empfangen(alt, WsRahmen::Art::text, 1));
    client->sende("alt"); // still queued while the runs change
    // Nothing may wait between the sende above and the starte below: a turn of the event loop
    // would deliver the chunk and the case would no longer be tested.
    client->brichAb();
    ASSERT_TRUE(client->starte("", "de", true));
    client->sende("neu");
    auto* neu = warteAufStream(backend.http(), 2);
    ASSERT_TRUE(empfangen(neu, WsRahmen::Art::binaer, 1));
    // Gives a stray chunk time to turn up on either socket before the counts are checked.
    warteBis([] { return false; }, 50);
    const auto binaer = neu->empfangen(WsRahmen::Art::binaer);
    ASSERT_EQ(binaer.size(), 1);
    EXPECT_EQ(binaer[0].daten, "neu");
    EXPECT_EQ(alt->empfangen(WsRahmen::Art::binaer).size(), 0);
}

TEST_F(Stream, VerbindungsverlustUndNeuerSocket) {
    backend.antwortAufEnde = {};
    ASSERT_TRUE(client->starte("", "de", true));
    auto* ws = warteAufStream(backend.http());
    ASSERT_TRUE(empfangen(ws, WsRahmen::Art::text, 1));
    auto lauf = starte(client->beende());
    // The peer drops the connection in mid-wait. The clock stands still, so the loss itself has to
    // resolve beende.
    ws->trenne();
    EXPECT_EQ(ergebnisVon(lauf), std::nullopt);
    EXPECT_FALSE(client->verbunden());
    EXPECT_TRUE(logInhalt().contains("EU-Stream geschlossen: "));
    backend.antwortAufEnde = {QJsonObject{{"final", "wieder da"}}};
    ASSERT_TRUE(client->starte("", "de", true));
    EXPECT_EQ(ergebnis(client->beende()), QString("wieder da"));
    EXPECT_EQ(backend.streams().size(), 2);
    EXPECT_TRUE(logInhalt().contains(QString::fromUtf8("EU-Stream geöffnet")));
}

TEST_F(Stream, AbgelehnterHandshake) {
    backend.streamAblehnen = 401;
    // True only says that an attempt has begun; the refusal comes later and shows in the result of
    // beende.
    ASSERT_TRUE(client->starte("", "de", true));
    EXPECT_EQ(ergebnis(client->beende()), std::nullopt);
    EXPECT_FALSE(client->verbunden());
}

TEST_F(Stream, KeineAdresseKeinStream) {
    proxy = "http://backend.example:8000/openai/v1"; // the token would travel in clear
    EXPECT_FALSE(client->starte("", "de", true));
    EXPECT_FALSE(client->diktatAktiv());
    // The blank makes the host invalid, so there is no usable address at all.
    proxy = "http://a b";
    EXPECT_FALSE(client->starte("", "de", true));
    // Refusal has to come before any connection is made, not after a failed handshake.
    EXPECT_EQ(backend.http().anzahlVerbindungen(), 0);
}

TEST_F(Stream, KeepAliveAlleFuenfSekunden) {
    ASSERT_TRUE(client->starte("", "de", true));
    auto* ws = warteAufStream(backend.http());
    ASSERT_TRUE(empfangen(ws, WsRahmen::Art::text, 1));
    uhr.vorspulen(4999);
    // Gives a ping sent too early time to arrive, so that the zero below means something.
    warteBis([] { return false; }, 30);
    EXPECT_EQ(ws->empfangen(WsRahmen::Art::ping).size(), 0);
    uhr.vorspulen(1);
    ASSERT_TRUE(empfangen(ws, WsRahmen::Art::ping, 1));
    EXPECT_EQ(ergebnis(client->beende()), QString("Hallo Welt"));
    // It keeps ticking between runs.
    uhr.vorspulen(10000);
    // Ticks at 5000, 10000 and 15000 ms make three pings in all; the last two fall after the run
    // has ended.
    ASSERT_TRUE(empfangen(ws, WsRahmen::Art::ping, 3));
}

TEST_F(Stream, SchnellOhneDeepgramKeyBleibtImBackend) {
    // The optional is set but holds a null string, which must count as no key, just like the unset
    // one.
    deepgramKey = QString();
    ASSERT_TRUE(client->starte("", "de", true));
    EXPECT_FALSE(client->direktModus());
    EXPECT_EQ(ergebnis(client->beende()), QString("Hallo Welt"));
    EXPECT_EQ(deepgram.http().anzahlVerbindungen(), 0);
}

TEST_F(Stream, ClientWeg) {
    backend.antwortAufEnde = {};
    ASSERT_TRUE(client->starte("", "de", true));
    auto lauf = starte(client->beende());
    // Destroys the client while its own coroutine is waiting. The task must still finish, with no
    // text, rather than hang or reach into the freed object.
    client.reset();
    EXPECT_EQ(ergebnisVon(lauf), std::nullopt);
}

TEST_F(Stream, DeepgramDirekt) {
    deepgramKey = "dg-key";
    // The last flag marks the result as the answer to the finalize frame, and that is what ends a
    // run in this mode.
    deepgram.antwortAufFinalize = {DeepgramGegenstelle::results("wie geht's", true, true)};
    ASSERT_TRUE(client->starte("C++, R&D Team", "", true));
    EXPECT_TRUE(client->direktModus());
    auto* ws = warteAufStream(deepgram.http());
    ASSERT_TRUE(ws);
    const Anfrage& h = ws->handshake();
    EXPECT_EQ(h.pfad, "/v1/listen");
    EXPECT_EQ(h.header("Authorization"), "Token dg-key");
    // The device id is meant for the backend and must not go to Deepgram.
    EXPECT_FALSE(h.hatHeader("X-Device-Id"));
    // Vocabulary is split at commas and blanks into one keyterm each, and an empty language
    // becomes de. The plus and ampersand must be percent-encoded: a bare ampersand would end the
    // parameter, and a bare plus may be read as a blank.
    EXPECT_EQ(
        h.ziel,
        "/v1/"
        "listen?model=nova-3&language=de&encoding=linear16&sample_rate=16000&interim_results=true"
        "&punctuate=true&smart_format=true&endpointing=false&keyterm=C%2B%2B&keyterm=R%26D&keyterm="
        "Team");
    EXPECT_EQ(h.query.allQueryItemValues("keyterm", QUrl::FullyDecoded),
              (QStringList{"C++", "R&D", "Team"}));

    client->sende("pcm-1");
    ASSERT_TRUE(empfangen(ws, WsRahmen::Art::binaer, 1));
    // One at a time: frames of one turn reach the callbacks together.
    DeepgramGegenstelle::sendeJson(ws, DeepgramGegenstelle::results("Hallo", false));
    ASSERT_TRUE(warteBis([&] { return deltas.size() == 1; }));
    DeepgramGegenstelle::sendeJson(ws, DeepgramGegenstelle::results("Hallo Welt", true));
    ASSERT_TRUE(warteBis([&] { return deltas.size() == 2; }));
    // Before the end marker a finalize result is an ordinary one.
    DeepgramGegenstelle::sendeJson(ws, DeepgramGegenstelle::results("wie", false, true));
    ASSERT_TRUE(warteBis([&] { return deltas.size() == 3; }));
    EXPECT_TRUE(client->diktatAktiv());
    // "Hallo Welt" was fixed by a final result, while "wie" was only interim and is replaced by
    // "wie geht's" instead of being kept before it.
    EXPECT_EQ(ergebnis(client->beende()), QString("Hallo Welt wie geht's"));
    EXPECT_EQ(deltas,
              (QStringList{"Hallo", "Hallo Welt", "Hallo Welt wie", "Hallo Welt wie geht's"}));
    // Only fixed results produce a segment, so the interim "Hallo" and "wie" are absent, and each
    // entry is the whole transcript so far.
    EXPECT_EQ(segmente, (QStringList{"Hallo Welt", "Hallo Welt wie geht's"}));
    // No start frame in this mode; the end is the finalize frame.
    EXPECT_EQ(ws->texte(), QStringList{R"({"type":"Finalize"})"});
    // 10 characters, a joining blank and 10 more make 21.
    EXPECT_TRUE(logInhalt().contains(QString::fromUtf8("🏁 Deepgram-DIREKT final (21 Z.)")));
    EXPECT_TRUE(logInhalt().contains("(Deepgram-DIREKT, Vokabular gesetzt, Sprache de)"));

    uhr.vorspulen(5000);
    ASSERT_TRUE(warteBis([&] { return ws->texte().size() == 2; }));
    // In direct mode the keep-alive is a text message instead of a ping, on the same five-second
    // beat.
    EXPECT_EQ(ws->texte()[1], R"({"type":"KeepAlive"})");
    EXPECT_EQ(ws->empfangen(WsRahmen::Art::ping).size(), 0);
}

TEST_F(Stream, DeepgramOhneFinalizeAntwortLaeuftAus) {
    deepgramKey = "dg-key";
    // A fixed result without the finalize mark: it extends the transcript but must not end the
    // run.
    deepgram.antwortAufFinalize = {DeepgramGegenstelle::results("x", true, false)};
    ASSERT_TRUE(client->starte("", "de", true));
    auto* ws = warteAufStream(deepgram.http());
    auto lauf = starte(client->beende());
    ASSERT_TRUE(empfangen(ws, WsRahmen::Art::text, 1));
    // Shows that the result was handled before time runs out, so the empty outcome below means
    // that a partial transcript is not passed off as a final one.
    ASSERT_TRUE(warteBis([&] { return !deltas.isEmpty(); }));
    uhr.vorspulen(6000);
    EXPECT_EQ(ergebnisVon(lauf), std::nullopt);
}

TEST_F(Stream, FalscherDeepgramKey) {
    deepgramKey = "falsch";
    ASSERT_TRUE(client->starte("", "de", true));
    EXPECT_EQ(ergebnis(client->beende()), std::nullopt);
    EXPECT_FALSE(client->verbunden());
}

// Switching mode closes the old socket; its end must not touch the new socket's run.
TEST_F(Stream, ModuswechselSchliesstDenAltenSocket) {
    ASSERT_TRUE(client->starte("", "de", true));
    EXPECT_EQ(ergebnis(client->beende()), QString("Hallo Welt"));
    // Taken before the switch, while this is still the connection of the finished run.
    auto* alt = backend.letzterStream();
    deepgramKey = "dg-key";
    ASSERT_TRUE(client->starte("", "de", true));
    EXPECT_TRUE(client->direktModus());
    ASSERT_TRUE(warteAufStream(deepgram.http()));
    ASSERT_TRUE(warteBis([&] { return !alt->offen(); }));
    // Leaves time for the old socket's closing signals to arrive, which is when they could wrongly
    // end the new run.
    warteBis([] { return false; }, 50);
    EXPECT_TRUE(client->diktatAktiv());
    EXPECT_TRUE(client->verbunden());
    EXPECT_EQ(ergebnis(client->beende()), QString("Hallo Welt"));
}

TEST_F(Stream, HandshakeOhneAntwortGibtNachSechzigSekundenAuf) {
    QTcpServer stumm; // accepts and never answers
    // Port 0 lets the system choose a free one, which is read back for the address.
    ASSERT_TRUE(stumm.listen(QHostAddress::LocalHost, 0));
    proxy = QStringLiteral("http://127.0.0.1:%1").arg(stumm.serverPort());
    ASSERT_TRUE(client->starte("", "de", true));
    ASSERT_TRUE(warteBis([&] { return stumm.hasPendingConnections(); }));
    uhr.vorspulen(59999);
    // True although the handshake is still open: verbunden tells that the client holds a socket,
    // not that the peer has answered.
    EXPECT_TRUE(client->verbunden());
    EXPECT_TRUE(client->diktatAktiv());
    uhr.vorspulen(1);
    EXPECT_FALSE(client->verbunden());
    EXPECT_FALSE(client->diktatAktiv());
    EXPECT_TRUE(logInhalt().contains(
        QString::fromUtf8("EU-Stream geschlossen: Zeitüberschreitung beim Verbinden")));
}

// The audio thread posts chunks; they reach the socket complete and in order.
TEST_F(Stream, AudioAusEinemAnderenFaden) {
    ASSERT_TRUE(client->starte("", "de", true));
    auto* ws = warteAufStream(backend.http());
    // Every chunk ends in its own number, padded with dots to full length, so the loop below can
    // check content and order together.
    std::thread audio([this] {
        for (int i = 0; i < 200; ++i)
            client->sende(QByteArray::number(i).rightJustified(2720, '.'));
    });
    // All chunks must be posted before beende starts. The join also blocks this thread's event
    // loop, so chunks handed over to it pile up and have to go out ahead of the end marker.
    audio.join();
    EXPECT_EQ(ergebnis(client->beende()), QString("Hallo Welt"));
    const auto binaer = ws->empfangen(WsRahmen::Art::binaer);
    ASSERT_EQ(binaer.size(), 200);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(binaer[i].daten, QByteArray::number(i).rightJustified(2720, '.'));
    EXPECT_EQ(ws->texte().last(), "END"); // after every chunk
}

// Every way the client lets a live socket go ends it with a close frame, never a bare
// TCP reset that the peer can only log as an abnormal closure.
TEST_F(Stream, JedesSchliessenSendetEinenSchliessrahmen) {
    // One way to let go of a connection; lassLos is called while the socket is open and a run is
    // active.
    struct Fall {
        const char* name;
        std::function<void()> lassLos;
    };
    const Fall faelle[] = {
        {"Client weg", [this] { client.reset(); }},
        {"Abbruch im Lauf", [this] { client->brichAb(); }},
        {"Moduswechsel",
         [this] {
             deepgramKey = "dg-key";
             client->starte("", "de", true);
         }},
        {"Verbindung verloren nach Zeitlimit",
         [this] {
             // After the time limit the socket cannot serve another run, so the client has to
             // close it without being told to.
             auto lauf = starte(client->beende());
             uhr.vorspulen(6000);
             ergebnisVon(lauf);
         }},
    };
    backend.antwortAufEnde = {};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The mode-switch case leaves a key behind, which would send the next case to Deepgram
        // instead of the backend.
        deepgramKey.reset();
        client = neuerClient();
        // The list still holds the connections of earlier cases, so the new one is found by
        // counting on from here.
        const int vorher = static_cast<int>(backend.http().wsVerbindungen().size());
        ASSERT_TRUE(client->starte("", "de", true));
        auto* ws = warteAufStream(backend.http(), vorher + 1);
        ASSERT_TRUE(ws);
        ASSERT_TRUE(empfangen(ws, WsRahmen::Art::text, 1)); // the start frame: it is open
        f.lassLos();
        // The close frame is checked before the end of the connection, since a bare reset would
        // end it as well.
        ASSERT_TRUE(empfangen(ws, WsRahmen::Art::schliessen, 1));
        EXPECT_TRUE(warteBis([&] { return !ws->offen(); }));
    }
}

namespace {
// Peak resident memory of this process in kB, which on Linux stands in the VmHWM line. The peak
// never falls, so the difference of two readings is the growth beyond everything earlier tests had
// used. Gives -1 where it cannot be read.
qint64 spitzeKB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // The name with its colon is 6 characters long; what is left of, say, "VmHWM: 5120 kB" is
    // trimmed to "5120 kB", and the part before the blank gives 5120.
    for (const QByteArray& z : status.readAll().split('\n'))
        if (z.startsWith("VmHWM:")) return z.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
} // namespace

// A peer that floods the socket with small deltas: the dictation ends without a final once
// its transcript would pass 1 MiB, and memory stays small.
TEST_F(Stream, DeltaflutEndetDenLaufAnDerGrenze) {
    StoerGegenstelle flut;
    flut.setze(QStringLiteral("/eu/stream"), StoerGegenstelle::Verhalten::wsDeltaFlut);
    // At two bytes per QChar, 1 MiB holds 524288 of them, so 5242 deltas of 100 fit and the next
    // would pass the cap.
    flut.deltaZeichen = 100; // thousands of frames up to the cap
    proxy = flut.basis();
    int gemeldet = 0;
    // Replaces the recording callback: keeping thousands of ever longer transcripts would itself
    // use up the memory being measured.
    client->onDelta = [&gemeldet](const QString&) { ++gemeldet; };
    const qint64 basisKB = spitzeKB();
    const qint64 logVorher = QFile(geschriebenesLog()).size();
    ASSERT_TRUE(client->starte("", "de", true));
    auto ende = starte(client->beende());
    // 60 seconds of real time as an upper bound. The fake clock stands still, so the six-second
    // limit of beende cannot be what ends this run.
    EXPECT_EQ(ergebnisVon(ende, 60000), std::nullopt);
    EXPECT_FALSE(client->diktatAktiv());
    EXPECT_FALSE(client->verbunden());
    QFile datei(geschriebenesLog());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    datei.seek(logVorher);
    EXPECT_TRUE(
        QString::fromUtf8(datei.readAll())
            .contains(QStringLiteral("EU-Stream geschlossen: Transkript größer als 1024 KiB")));
    EXPECT_LE(client->voll().size() * qsizetype(sizeof(QChar)), StreamTranskript::maxBytes);
    EXPECT_GT(gemeldet, 0);
    // The readings are in kB, so the bound is 96 MiB of growth.
    EXPECT_LT(spitzeKB() - basisKB, 96 * 1024) << spitzeKB() << " kB, Beginn " << basisKB;
    std::printf("%d Meldungen für %lld gesendete Bytes\n", gemeldet,
                static_cast<long long>(flut.gesendet()));
}

// A socket opened ahead of a dictation takes no transcript however much a peer sends, and a
// peer that keeps talking past the transcript's cap is let go: it would keep the main thread
// busy for as long as the socket stayed open. A dictation opens a new one.
TEST_F(Stream, VorverbundenerLaufNimmtKeineDeltas) {
    StoerGegenstelle flut;
    flut.setze(QStringLiteral("/eu/stream"), StoerGegenstelle::Verhalten::wsDeltaFlut);
    // About 131 frames of this size fill the cap, against more than 5000 in the test above.
    flut.deltaZeichen = 4000; // the cap many times over in little time
    proxy = flut.basis();
    int gemeldet = 0;
    client->onDelta = [&gemeldet](const QString&) { ++gemeldet; };
    client->onSegment = [&gemeldet](const QString&) { ++gemeldet; };
    const qint64 basisKB = spitzeKB();
    const qint64 logVorher = QFile(geschriebenesLog()).size();
    // Opens the connection without starting a run, so there is nothing the arriving text could
    // belong to.
    ASSERT_TRUE(client->vorverbinde("", "de", true));
    ASSERT_TRUE(warteBis([&] { return flut.getrennt() > 0; }, 60000)) << flut.gesendet();
    // The cap applies here as well, though to text that is only counted: the transcript stays
    // empty and no callback fires.
    EXPECT_GT(flut.gesendet(), StreamTranskript::maxBytes);
    EXPECT_TRUE(client->voll().isEmpty());
    EXPECT_EQ(gemeldet, 0);
    EXPECT_FALSE(client->verbunden());
    EXPECT_LT(spitzeKB() - basisKB, 96 * 1024) << spitzeKB() << " kB, Beginn " << basisKB;
    QFile datei(geschriebenesLog());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    datei.seek(logVorher);
    // Worded differently from the cap within a dictation, so the log tells the two cases apart.
    EXPECT_TRUE(
        QString::fromUtf8(datei.readAll())
            .contains(QStringLiteral("EU-Stream geschlossen: mehr als 1024 KiB Text ohne Diktat")));
}

// Between runs a transcript frame changes nothing and reaches no callback.
TEST_F(Stream, DeltasNachDemLaufWerdenVerworfen) {
    ASSERT_TRUE(client->starte("", "de", true));
    EXPECT_EQ(ergebnis(client->beende()), QString("Hallo Welt"));
    auto* ws = backend.letzterStream();
    ASSERT_TRUE(ws);
    sendeJson(ws, {{"delta", "spät"}});
    sendeJson(ws, {{"text", "noch später"}});
    sendeJson(ws, {{"segment", "x"}});
    // The pong to a ping sent after them: by then the client has handled every frame.
    const auto pongs = ws->empfangen(WsRahmen::Art::pong).size();
    // Frames on one connection are handled in order, so the answer to this ping is a firm barrier
    // where a pause would only be a guess.
    ws->sendePing("schranke");
    ASSERT_TRUE(empfangen(ws, WsRahmen::Art::pong, int(pongs) + 1));
    EXPECT_EQ(client->voll(), "");
    EXPECT_TRUE(deltas.isEmpty());
    EXPECT_TRUE(segmente.isEmpty());
    // A few stray frames are dropped without giving up the socket, which stays warm for the next
    // run.
    EXPECT_TRUE(client->verbunden());
}
