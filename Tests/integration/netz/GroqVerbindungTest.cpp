/*
 * Runs GroqVerbindung against a local peer and checks the headers and addresses it builds, which
 * failures it repeats, how it reads event streams and how it reacts to a stop request. Queued
 * answers from skripte are used up one per request, after which the peer gives its normal answer;
 * a route answers every request to its path. The planer takes the place of real waiting and
 * records each pause, so n pauses mean n + 1 attempts. Plain requests are repeated, streams are
 * not.
 */
#include "VokamiCore/Dienste/GroqVerbindung.h"
#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Netz/DienstFehler.h"

#include "Fakes/FakePlaner.h"
#include "Fakes/SofortPlaner.h"
#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/Aufgaben.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include "Hilfen/QtAusgabe.h"
#include "Hilfen/TestKonfiguration.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own peer and planer. The connections built here point to that planer, so they
// must not outlive the fixture.
class Verbindung : public ::testing::Test {
protected:
    BackendGegenstelle backend;
    SofortPlaner planer;

    GroqVerbindung verbindung(GroqKonfiguration k, GroqVerbindung::Zeitlimits z = {}) {
        return GroqVerbindung(std::move(k), nullptr, &planer, z);
    }
    GroqVerbindung backendVerbindung() {
        return verbindung(
            backendKonfig(backend.basisURL(), "tok", "geraet-1", QStringLiteral("cleanup")));
    }
    // The request comes from the connection under test, so address, credentials and time-out are
    // the ones it sets; only content type and a minimal body are added.
    HttpAnfrage post(const GroqVerbindung& v) {
        HttpAnfrage a = v.request(QStringLiteral("chat/completions"), "POST");
        a.setzeHeader("Content-Type", "application/json");
        a.koerper = "{}";
        return a;
    }
    QString chatPfad() const { return backend.pfad(QStringLiteral("chat/completions")); }
};

// Runs f and hands back the DienstFehler it throws, so a test can compare it as a value. Any other
// exception passes through and fails the test.
template <typename F> DienstFehler groqFehler(F&& f) {
    try {
        f();
    } catch (const DienstFehler& e) {
        return e;
    }
    // The failure is recorded before the placeholder is returned. A test that expects
    // ungueltigeAntwort therefore still fails when nothing was thrown.
    ADD_FAILURE() << "kein DienstFehler";
    return DienstFehler::ungueltigeAntwort();
}

// The same for network errors, which are a separate type: a DienstFehler thrown by f is not caught
// here.
template <typename F> TransportFehler transportFehler(F&& f) {
    try {
        f();
    } catch (const TransportFehler& e) {
        return e;
    }
    ADD_FAILURE() << "kein TransportFehler";
    return TransportFehler(QNetworkReply::NoError, {});
}

} // namespace

// The headers each kind of configuration sends, checked on the wire.
TEST_F(Verbindung, KopfzeilenJeKonfiguration) {
    struct Fall {
        const char* name;
        GroqKonfiguration konfig;
        QList<QPair<QByteArray, QByteArray>> erwartet; // empty value: header must be absent
    };
    const QString basis = backend.basisURL();
    // The key is the second argument and the fourth selects the Anthropic headers. An empty key
    // drops the credential header but keeps anthropic-version, as the last two rows show.
    auto eigen = GroqKonfiguration::byok(basis, "sk-1", "gpt", false, std::nullopt, false);
    auto anthropic = GroqKonfiguration::byok(basis, "ak-1", "claude", true, std::nullopt, false);
    auto anthropicOhne = GroqKonfiguration::byok(basis, "", "claude", true, std::nullopt, false);
    auto lokal = GroqKonfiguration::byok(basis, "", "llama", false, std::nullopt, false);
    const QList<Fall> faelle = {
        {"backend mit allem",
         backendKonfig(basis, "tok", "geraet-1", QStringLiteral("cleanup")),
         {{"Authorization", "Bearer tok"},
          {"X-Device-Id", "geraet-1"},
          {"X-Backend", "mistral"},
          {"X-Zweck", "cleanup"},
          {"x-api-key", ""},
          {"anthropic-version", ""}}},
        {"backend ohne token",
         backendKonfig(basis, "", "geraet-1", std::nullopt),
         {{"Authorization", ""},
          {"X-Device-Id", "geraet-1"},
          {"X-Backend", "mistral"},
          {"X-Zweck", ""}}},
        {"backend leerer zweck",
         backendKonfig(basis, "tok", "", QString()),
         {{"Authorization", "Bearer tok"},
          {"X-Device-Id", ""},
          {"X-Backend", "mistral"},
          {"X-Zweck", ""}}},
        {"eigener key",
         eigen,
         {{"Authorization", "Bearer sk-1"},
          {"X-Device-Id", ""},
          {"X-Backend", ""},
          {"X-Zweck", ""},
          {"x-api-key", ""},
          {"anthropic-version", ""}}},
        {"anthropic",
         anthropic,
         {{"Authorization", ""},
          {"x-api-key", "ak-1"},
          {"anthropic-version", "2023-06-01"},
          {"X-Backend", ""}}},
        {"anthropic ohne key",
         anthropicOhne,
         {{"Authorization", ""}, {"x-api-key", ""}, {"anthropic-version", "2023-06-01"}}},
        {"lokal ohne key",
         lokal,
         {{"Authorization", ""}, {"x-api-key", ""}, {"X-Backend", ""}, {"X-Device-Id", ""}}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // All rows share one peer, so its record is cleared to make the count of one request below
        // hold for each row.
        backend.http().vergiss();
        auto v = verbindung(f.konfig);
        const HttpAnfrage a = post(v);
        // 25000 is the time-out a connection sets when the caller passes no Zeitlimits.
        EXPECT_EQ(a.zeitlimitMs(), 25000);
        EXPECT_EQ(ergebnis(v.sende(a)).isEmpty(), false);
        const auto gesehen = backend.http().anfragen();
        ASSERT_EQ(gesehen.size(), 1);
        EXPECT_EQ(gesehen[0].pfad, QStringLiteral("/openai/v1/chat/completions"));
        EXPECT_EQ(gesehen[0].methode, "POST");
        for (const auto& [name, wert] : f.erwartet) {
            SCOPED_TRACE(name.toStdString());
            // hatHeader tells an absent header from one sent with an empty value, which comparing
            // values could not. Headers a row does not list go unchecked.
            if (wert.isEmpty())
                EXPECT_FALSE(gesehen[0].hatHeader(name));
            else
                EXPECT_EQ(gesehen[0].header(name), wert);
        }
    }
}

TEST_F(Verbindung, OhneTokenUndGeraetKeinRequest) {
    auto v = verbindung(backendKonfig(backend.basisURL(), "", ""));
    // request itself throws, so no HttpAnfrage without any identification can come into being.
    EXPECT_EQ(groqFehler([&] { v.request("chat/completions", "POST"); }), DienstFehler::keinKey());
    // A direct configuration never needs a credential.
    auto lokal = verbindung(GroqKonfiguration::byok(backend.basisURL(), "", "m", false, {}, false));
    EXPECT_NO_THROW(lokal.request("chat/completions", "POST"));
}

// Only the address is built here and nothing is sent. One slash joins base and path, whether the
// base ends in a slash, ends in a path or has no path at all.
TEST_F(Verbindung, PfadeWerdenAngehaengt) {
    for (const auto& [basis, erwartet] : QList<QPair<QString, QString>>{
             {"https://h/openai/v1", "https://h/openai/v1/chat/completions"},
             {"https://h/v1/", "https://h/v1/chat/completions"},
             {"https://h", "https://h/chat/completions"}}) {
        auto v = verbindung(GroqKonfiguration::byok(basis, "k", "m", false, {}, false));
        EXPECT_EQ(v.request("chat/completions", "POST").url().toString(), erwartet);
    }
}

// Statuses in the order the peer answers them, and what the caller gets.
TEST_F(Verbindung, WiederholungenNachStatus) {
    struct Fall {
        QList<int> statusse;
        int anfragen;
        int erfolgStatus; // 0: expect DienstFehler::http with the last status
    };
    // 408, 429 and 500 to 599 are repeated; 499 and 600 sit just outside that range and are not.
    // Four attempts are the limit: the 200 after four 429s is never fetched, while the 200 after
    // 500, 502 and 599 is the fourth answer and still counts.
    const QList<Fall> faelle = {
        {{429, 429, 429, 429, 200}, 4, 0},
        {{503, 200}, 2, 200},
        {{404}, 1, 0},
        {{500, 502, 599, 200}, 4, 200},
        {{408, 400}, 2, 0},
        {{204}, 1, 204},
        {{499}, 1, 0},
        {{600}, 1, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.statusse.first() << "…" << f.statusse.last());
        backend.http().vergiss();
        // A planer of its own per row keeps the pauses of earlier rows out of the comparison.
        SofortPlaner eigener;
        GroqVerbindung v(backendKonfig(backend.basisURL(), "tok", "g"), nullptr, &eigener);
        for (int s : f.statusse)
            backend.http().skripte("POST", chatPfad(),
                                   Antwort::text(s, "koerper " + QByteArray::number(s)));
        // starte keeps the outcome in lauf instead of throwing, so request count and pauses can be
        // checked before the result is taken.
        auto lauf = starte(v.sende(post(v)));
        warteBis([&] { return lauf->fertig; });
        ASSERT_TRUE(lauf->fertig);
        EXPECT_EQ(backend.http().anfragen().size(), f.anfragen);
        // There is one pause of 400 between two attempts and none after the last: four requests
        // give three entries, one request gives an empty list.
        EXPECT_EQ(eigener.verzoegerungen(), std::vector<int>(size_t(f.anfragen - 1), 400));
        if (f.erfolgStatus) {
            EXPECT_FALSE(lauf->fehler);
        } else {
            // The caller sees the last answer actually fetched. For the 429 row that is index 3,
            // not the unused 200 at index 4.
            const int letzter = f.statusse[f.anfragen - 1];
            EXPECT_EQ(groqFehler([&] { ergebnisVon(lauf); }),
                      DienstFehler::http(letzter, "koerper " + QString::number(letzter)));
        }
        // A row may leave answers behind, such as the 200 after four 429s. Left in the queue, it
        // would answer the first request of the next row.
        backend.http().vergissSkripte();
    }
}

TEST_F(Verbindung, FehlertextIstDerAnfangDesKoerpers) {
    auto v = backendVerbindung();
    backend.http().skripte("POST", chatPfad(), Antwort::text(400, QByteArray(1000, 'a')));
    // Of the 1000 bytes sent, the first 300 become the error text. A 400 is not repeated, so each
    // queued answer serves exactly one sende.
    EXPECT_EQ(groqFehler([&] { ergebnis(v.sende(post(v))); }).text, QString(300, 'a'));
    // The cut falls inside "ä": not valid UTF-8, so no text at all.
    backend.http().skripte("POST", chatPfad(),
                           Antwort::text(400, QByteArray(299, 'a') + "\xc3\xa4"));
    // 299 letters and the two bytes of "ä" make 301, so the first 300 end in a lone \xc3. The
    // status is still reported.
    EXPECT_EQ(groqFehler([&] { ergebnis(v.sende(post(v))); }), DienstFehler::http(400, QString()));
}

// Qt answers a data: URL itself and without an HTTP status. The address is set by hand because
// request would put it below the configured base.
TEST_F(Verbindung, AntwortOhneHttpIstUngueltig) {
    auto v = backendVerbindung();
    HttpAnfrage a;
    a.netz.setUrl(QUrl(QStringLiteral("data:text/plain,hallo")));
    EXPECT_EQ(groqFehler([&] { ergebnis(v.sende(a)); }), DienstFehler::ungueltigeAntwort());
}

TEST_F(Verbindung, AbgebrocheneVerbindungWirdWiederholt) {
    auto v = backendVerbindung();
    // Qt itself resends once on a connection closed before any answer, so every answer drops.
    backend.http().route("POST", chatPfad(), [](const Anfrage&) { return Antwort::trennt(); });
    const auto f = transportFehler([&] { ergebnis(v.sende(post(v))); });
    EXPECT_EQ(f.code, QNetworkReply::RemoteHostClosedError);
    // Three pauses mean four attempts by the connection, after which the last network error
    // reaches the caller.
    EXPECT_EQ(planer.verzoegerungen(), std::vector<int>(3, 400));
    // The peer may count more than four requests because Qt's own resends arrive there too.
    EXPECT_GE(backend.http().anfragen().size(), 4);
}

TEST_F(Verbindung, AbgebrochenerKoerperWirdWiederholt) {
    auto v = backendVerbindung();
    // The connection drops after 120 bytes, before the 500 byte body is complete. A status of 200
    // alone is thus not a success: the body must arrive whole.
    Antwort halb = Antwort::text(200, QByteArray(500, 'x'));
    halb.trennenNachBytes = 120;
    backend.http().skripte("POST", chatPfad(), halb);
    const QByteArray ganz =
        QJsonDocument(ChatGegenstelle::antwortObjekt(backend.chatAntwort, QString()))
            .toJson(QJsonDocument::Compact);
    // The second attempt gets the peer's normal answer. The result must equal it exactly, with no
    // "x" from the broken first attempt in front.
    EXPECT_EQ(ergebnis(v.sende(post(v))), ganz);
    EXPECT_EQ(planer.verzoegerungen(), std::vector<int>(1, 400));
}

TEST_F(Verbindung, VerweigerteVerbindungWirdWiederholt) {
    QTcpServer frei;
    // Port 0 lets the system pick a free port. Once the socket is closed, connecting there is
    // refused at once rather than timing out.
    ASSERT_TRUE(frei.listen(QHostAddress::LocalHost, 0));
    const quint16 port = frei.serverPort();
    frei.close(); // nothing listens there now
    auto v = verbindung(
        backendKonfig(QStringLiteral("http://127.0.0.1:%1/openai/v1").arg(port), "t", "g"));
    const auto f = transportFehler([&] { ergebnis(v.sende(post(v))); });
    EXPECT_EQ(f.code, QNetworkReply::ConnectionRefusedError);
    EXPECT_EQ(planer.verzoegerungen(), std::vector<int>(3, 400));
}

// The top-level domain .invalid is reserved and never resolves. Unlike a refused or dropped
// connection, an unknown host is final: the error comes through after one attempt without a pause.
TEST_F(Verbindung, UnbekannterHostWirdNichtWiederholt) {
    auto v =
        verbindung(backendKonfig(QStringLiteral("http://nirgends.invalid/openai/v1"), "t", "g"));
    const auto f = transportFehler([&] { ergebnis(v.sende(post(v))); });
    EXPECT_EQ(f.code, QNetworkReply::HostNotFoundError);
    EXPECT_TRUE(planer.verzoegerungen().empty());
}

TEST_F(Verbindung, ZeitueberschreitungWirdWiederholt) {
    GroqVerbindung::Zeitlimits z;
    // Only the limit for plain requests is shortened; the other limits keep their defaults.
    z.anfrageMs = 300;
    auto v = verbindung(backendKonfig(backend.basisURL(), "t", "g"), z);
    // A route instead of a queued answer, so that every repeated attempt hangs as well and not
    // just the first.
    backend.http().route("POST", chatPfad(), [](const Anfrage&) { return Antwort::haengt(); });
    const HttpAnfrage a = post(v);
    EXPECT_EQ(a.zeitlimitMs(), 300);
    const auto f = transportFehler([&] { ergebnis(v.sende(a)); });
    EXPECT_EQ(f.code, QNetworkReply::TimeoutError);
    // Four attempts (on a slow machine one may time out before it reaches the peer).
    EXPECT_EQ(planer.verzoegerungen(), std::vector<int>(3, 400));
}

TEST_F(Verbindung, AbbruchInDerPause) {
    FakePlaner uhr; // the pause never ends by itself
    // This connection uses uhr instead of the fixture's planer, which would let the pause pass and
    // the second attempt succeed.
    GroqVerbindung v(backendKonfig(backend.basisURL(), "t", "g"), nullptr, &uhr);
    backend.http().skripte("POST", chatPfad(), Antwort::text(503, "busy"));
    std::stop_source stopp;
    auto lauf = starte(v.sende(post(v), stopp.get_token()));
    // One pending entry proves that the 503 has been handled and the pause has begun. Stopping
    // earlier would test a running request instead.
    ASSERT_TRUE(warteBis([&] { return uhr.ausstehend() == 1; }));
    EXPECT_FALSE(lauf->fertig);
    stopp.request_stop();
    EXPECT_THROW(ergebnisVon(lauf), Abbruch);
    // Stopping ends the pause without the attempt that would have followed it.
    EXPECT_EQ(backend.http().anfragen().size(), 1);
}

TEST_F(Verbindung, AbbruchWaehrendDerAnfrage) {
    auto v = backendVerbindung();
    backend.http().skripte("POST", chatPfad(), Antwort::haengt());
    std::stop_source stopp;
    auto lauf = starte(v.sende(post(v), stopp.get_token()));
    // The stop may come only once the peer has the request; otherwise the test could pass without
    // anything under way.
    ASSERT_TRUE(warteBis([&] { return backend.http().anfragen().size() == 1; }));
    stopp.request_stop();
    EXPECT_THROW(ergebnisVon(lauf), Abbruch);
    // A stop is not treated as a network error, which would have led to a pause and another
    // attempt.
    EXPECT_TRUE(planer.verzoegerungen().empty());
}

namespace {
// Reads until naechste yields an empty optional, the regular end of a stream. An error on the way
// passes through to the caller. The trailing underscore keeps the list from hiding the function
// ergebnis, which the loop calls.
QStringList alleNutzlasten(SSEStrom& strom) {
    QStringList ergebnis_;
    while (auto n = ergebnis(strom.naechste()))
        ergebnis_.append(*n);
    return ergebnis_;
}
} // namespace

TEST_F(Verbindung, StromLiefertNurDatenzeilen) {
    auto v = backendVerbindung();
    // The space after "data:" is optional and the carriage return is dropped. Comments, blank
    // lines, other fields and data lines with only white space yield nothing. "[DONE]" ends the
    // stream, so the payload after it is never delivered.
    backend.http().skripte(
        "POST", chatPfad(),
        Antwort::sseRoh({"data: {\"a\":1}\n", "data:{\"b\":2}\r\n", ": kommentar\n", "\n",
                         "event: x\n", "data:   \t \n", "data: [DONE]\n", "data: {\"c\":3}\n"}));
    auto strom = ergebnis(v.sendeZeilen(post(v)));
    EXPECT_EQ(alleNutzlasten(*strom), (QStringList{"{\"a\":1}", "{\"b\":2}"}));
}

TEST_F(Verbindung, StromTeiltNutzlastenUeberStuecke) {
    auto v = backendVerbindung();
    // Payloads split across chunks, and a last line without a line end.
    backend.http().skripte(
        "POST", chatPfad(),
        Antwort::sseRoh({"da", "ta: eins\n\nda", "ta: zw", "ei\n", "data: drei\n", "data: [DONE]"},
                        5));
    auto strom = ergebnis(v.sendeZeilen(post(v)));
    EXPECT_EQ(alleNutzlasten(*strom), (QStringList{"eins", "zwei", "drei"}));
}

// A body that ends before "[DONE]" or a finish reason is a cut answer, not a short one.
TEST_F(Verbindung, StromOhneEndeIstUngueltig) {
    auto v = backendVerbindung();
    // The second argument leaves out the closing "[DONE]". Both payloads are still delivered, and
    // the error appears only on the read after them.
    backend.http().skripte("POST", chatPfad(), Antwort::sse({"eins", "zwei"}, false));
    auto strom = ergebnis(v.sendeZeilen(post(v)));
    EXPECT_EQ(ergebnis(strom->naechste()), QString("eins"));
    EXPECT_EQ(ergebnis(strom->naechste()), QString("zwei"));
    EXPECT_EQ(groqFehler([&] { ergebnis(strom->naechste()); }), DienstFehler::ungueltigeAntwort());
}

TEST_F(Verbindung, AbgelehnterStromWirftVorDerErstenZeile) {
    auto v = backendVerbindung();
    // The refused body looks like a data line on purpose: with an error status it must not turn
    // into a payload.
    backend.http().skripte("POST", chatPfad(), Antwort::text(401, "data: nie\n"));
    backend.http().skripte("POST", chatPfad(), Antwort::text(503, "busy"));
    // sendeZeilen itself throws, so no stream object exists after a refusal. The error carries the
    // fixed text "stream" in place of the peer's body.
    EXPECT_EQ(groqFehler([&] { ergebnis(v.sendeZeilen(post(v))); }),
              DienstFehler::http(401, "stream"));
    EXPECT_EQ(groqFehler([&] { ergebnis(v.sendeZeilen(post(v))); }),
              DienstFehler::http(503, "stream"));
    EXPECT_EQ(backend.http().anfragen().size(), 2); // streams are never repeated
    EXPECT_TRUE(planer.verzoegerungen().empty());
}

TEST_F(Verbindung, StromBrichtAbMitFehler) {
    auto v = backendVerbindung();
    Antwort a = Antwort::sse({"eins", "zwei", "drei"}, true);
    // The peer sends two of the chunks and then drops the connection, so the third payload never
    // arrives.
    a.trennenNachStuecken = 2;
    backend.http().skripte("POST", chatPfad(), a);
    auto strom = ergebnis(v.sendeZeilen(post(v)));
    EXPECT_EQ(ergebnis(strom->naechste()), QString("eins"));
    EXPECT_EQ(ergebnis(strom->naechste()), QString("zwei"));
    // The head had arrived: a broken body is an unusable answer, not a lost network.
    EXPECT_EQ(groqFehler([&] { ergebnis(strom->naechste()); }), DienstFehler::ungueltigeAntwort());
}

TEST_F(Verbindung, StromZeitlimit) {
    GroqVerbindung::Zeitlimits z;
    z.streamMs = 1500;
    auto v = verbindung(backendKonfig(backend.basisURL(), "t", "g"), z);
    // A first request sets up the client's thread and connection, which a slow machine
    // would otherwise count against the short time-out.
    ergebnis(v.sende(post(v)));
    // The second chunk is held back for 60 seconds, far beyond the limit of 1500 ms, so the second
    // read can only end by time-out.
    Antwort langsam = Antwort::sse({"eins", "zwei"});
    (*langsam.stuecke)[1].verzoegerungMs = 60000;
    backend.http().skripte("POST", chatPfad(), langsam);
    auto strom = ergebnis(v.sendeZeilen(post(v)));
    EXPECT_EQ(ergebnis(strom->naechste()), QString("eins"));
    // A time-out stays a TransportFehler even after payloads have arrived, unlike a connection
    // dropped in the middle of the body.
    EXPECT_EQ(transportFehler([&] { ergebnis(strom->naechste()); }).code,
              QNetworkReply::TimeoutError);
}

TEST_F(Verbindung, StromAbbruch) {
    auto v = backendVerbindung();
    Antwort offen = Antwort::sse({"a", "b"});
    (*offen.stuecke)[1].verzoegerungMs = 60000;
    backend.http().skripte("POST", chatPfad(), offen);
    std::stop_source stopp;
    // The token is handed over when the stream is opened and holds for later reads too; naechste
    // takes none.
    auto strom = ergebnis(v.sendeZeilen(post(v), stopp.get_token()));
    EXPECT_EQ(ergebnis(strom->naechste()), QString("a"));
    // The second chunk is 60 seconds away, so this read is still waiting when the stop comes and
    // has to be woken by it.
    auto lauf = starte(strom->naechste());
    stopp.request_stop();
    EXPECT_THROW(ergebnisVon(lauf), Abbruch);
}

TEST_F(Verbindung, StreamHatEigenesZeitlimit) {
    auto v = backendVerbindung();
    backend.http().skripte("POST", chatPfad(), Antwort::sse({"x"}));
    // The connection copies the request; the caller's own request keeps its 25 s.
    HttpAnfrage a = post(v);
    auto strom = ergebnis(v.sendeZeilen(a));
    EXPECT_EQ(a.zeitlimitMs(), 25000);
    EXPECT_EQ(alleNutzlasten(*strom), QStringList{"x"});
}

TEST_F(Verbindung, Websuche) {
    auto v = backendVerbindung();
    EXPECT_EQ(ergebnis(v.websuche(QStringLiteral("wetter"))), QStringLiteral("Suchergebnis"));
    // The search address lies at the root of the host, not below the /openai/v1 path of the base.
    const auto a = backend.http().anfragen(QStringLiteral("/search"));
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].json().object().value("query").toString(), QStringLiteral("wetter"));
    EXPECT_EQ(a[0].header("Authorization"), "Bearer tok");
    EXPECT_EQ(a[0].header("X-Device-Id"), "geraet-1");
    EXPECT_EQ(a[0].header("Content-Type"), "application/json");
    // The connection is configured with the purpose "cleanup", yet a search sends neither this
    // header nor X-Backend.
    EXPECT_FALSE(a[0].hatHeader("X-Backend"));
    EXPECT_FALSE(a[0].hatHeader("X-Zweck"));

    backend.http().skripte("POST", "/search",
                           Antwort::json(200, QJsonDocument(QJsonObject{{"text", 42}})));
    // A "text" that is not a string gives an empty result instead of an error, and so does a body
    // that is not JSON.
    EXPECT_EQ(ergebnis(v.websuche("x")), QString());
    backend.http().skripte("POST", "/search", Antwort::text(200, "kein json"));
    EXPECT_EQ(ergebnis(v.websuche("x")), QString());
    backend.http().skripte("POST", "/search", Antwort::text(503, "busy"));
    EXPECT_EQ(ergebnis(v.websuche("x")), QStringLiteral("Suchergebnis")); // repeated once
}
