// Every HTTP client of the program against a peer that misbehaves on purpose: each goes
// through the one door, so its memory stays small, its deadline ends it, a POST reaches the
// peer once (Qt would send it again on a reused connection that closes without an answer),
// and a good request works right after.
#include "VokamiCore/Aktualisierung/UpdateAbruf.h"
#include "VokamiCore/Dienste/GroqChat.h"
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Dienste/GroqTranskription.h"
#include "VokamiCore/Dienste/GroqVerbindung.h"
#include "VokamiCore/Dienste/OpenRouterModelle.h"
#include "VokamiCore/Dienste/VerbindungsWaermer.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Konto/AuthClient.h"
#include "VokamiCore/Konto/PromptSync.h"
#include "VokamiCore/Konto/QAUpload.h"
#include "VokamiCore/Netz/HttpTor.h"

#include "Fakes/FakePlaner.h"
#include "Fakes/SofortPlaner.h"
#include "Gegenstellen/DnsGegenstelle.h"
#include "Gegenstellen/H2Gegenstelle.h"
#include "Gegenstellen/StoerGegenstelle.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/EigenerNamensraum.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/KleinesDateisystem.h"
#include "Hilfen/Leckpruefung.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include <sys/mount.h>

#include <gtest/gtest.h>

namespace {

using V = StoerGegenstelle::Verhalten;

// A line of this process's memory status, in KiB: "VmHWM:" is the peak, "VmRSS:" now.
qint64 speicherKB(const char* feld) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& z : status.readAll().split('\n'))
        if (z.startsWith(feld))
            return z.mid(qstrlen(feld)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts a new peak at the present size: each case is measured on its own, whatever the
// cases before it left behind (the sanitizer keeps freed memory for a while).
qint64 neueSpitze() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
    return speicherKB("VmRSS:");
}

QString logAb(qint64 ab) {
    QFile f(geschriebenesLog());
    if (!f.open(QIODevice::ReadOnly)) return {};
    f.seek(ab);
    return QString::fromUtf8(f.readAll());
}

qint64 logGroesse() {
    return QFile(geschriebenesLog()).size();
}

// The door's log lines of requests to `pfad` since `ab`.
QStringList logZeilen(qint64 ab, const QString& pfad) {
    QStringList zeilen;
    for (const QString& z : logAb(ab).split('\n', Qt::SkipEmptyParts))
        if (z.contains(QStringLiteral("HTTP ")) && z.contains(pfad)) zeilen.append(z);
    return zeilen;
}

// A request of the door to `url`: a GET, or a POST with `koerper`.
HttpAnfrage anfrageAn(const QString& url, const QByteArray& methode, const QByteArray& koerper,
                      const QSslConfiguration* ssl = nullptr) {
    HttpAnfrage a;
    a.netz.setUrl(QUrl(url));
    if (ssl) a.netz.setSslConfiguration(*ssl);
    a.methode = methode;
    if (methode == "POST") {
        a.setzeHeader("Content-Type", "application/json");
        a.koerper = koerper;
    }
    return a;
}

// A whole streamed clean-up answer: one increment, then the end marker.
constexpr char gutStrom[] = "data: {\"choices\":[{\"delta\":{\"content\":\"Gut.\"},"
                            "\"finish_reason\":null}]}\n\ndata: [DONE]\n\n";

// The deadline of a misbehaving case, and a roomy one for the good request after it.
constexpr int kurzMs = 1000;
constexpr int langMs = 20000;
// Caps of a few MiB and the clients' own copies fit; a client without caps reads hundreds
// of MiB from a loopback peer before any deadline.
constexpr qint64 zuwachsGrenzeKB = 96 * 1024;

// Where a started request stands: nothing while it runs, then whether it succeeded.
using Stand = std::function<std::optional<bool>()>;

// halter: what the request's coroutine uses while it runs.
template <typename T>
Stand verfolge(QCoro::Task<T> aufgabe, std::function<bool(const T&)> gut,
               std::shared_ptr<void> halter = {}) {
    auto lauf = starte(std::move(aufgabe));
    return [lauf, gut, halter]() -> std::optional<bool> {
        if (!lauf->fertig) return std::nullopt;
        return !lauf->fehler && gut(*lauf->wert);
    };
}

// A request sent and forgotten has ended once its network manager holds no running reply.
bool keinLaufenderReply(QNetworkAccessManager* nam) {
    for (const QNetworkReply* r : nam->findChildren<QNetworkReply*>())
        if (!r->isFinished()) return false;
    return true;
}

struct Klient {
    const char* name;
    QString pfad;
    bool post;
    bool nurStatus = false; // a success status is the whole answer, whatever the body does
    QByteArray gut;         // the good answer's body
    QByteArray typ;         // and its type
    std::function<Stand(QNetworkAccessManager*, int fristMs)> starte;
};

class Tuer : public ::testing::Test {
protected:
    StoerGegenstelle peer;
    SofortPlaner planer;
    FakePlaner uhr;

    void SetUp() override { peer.tropfenMs = 200; }

    QString basis() const { return peer.basis(); }

    GroqVerbindung verbindung(QNetworkAccessManager* nam, int fristMs, QString an = {}) {
        GroqVerbindung::Zeitlimits z;
        z.anfrageMs = fristMs;
        z.streamMs = fristMs;
        z.wiederholungen = 0;
        return GroqVerbindung(
            GroqKonfiguration::byok((an.isEmpty() ? basis() : an) + QStringLiteral("/v1"), "k", "m",
                                    false, std::nullopt, false),
            nam, &planer, z);
    }

    std::vector<Klient> klienten() {
        const auto istText = [](QString erwartet) {
            return std::function<bool(const QString&)>(
                [erwartet](const QString& t) { return t == erwartet; });
        };
        std::vector<Klient> k;
        k.push_back({"Cleanup", "/v1/chat/completions", true, false,
                     R"({"choices":[{"message":{"content":"Gut."}}]})", "application/json",
                     [this, istText](QNetworkAccessManager* nam, int frist) {
                         GroqChat chat(verbindung(nam, frist));
                         return verfolge(chat.fuehreAus("s", "n"), istText("Gut."));
                     }});
        k.push_back({"Cleanup gestreamt", "/v1/chat/completions", true, false, gutStrom,
                     "text/event-stream", [this, istText](QNetworkAccessManager* nam, int frist) {
                         GroqChat chat(verbindung(nam, frist));
                         return verfolge(chat.fuehreAusGestreamt("s", "n", {}), istText("Gut."));
                     }});
        k.push_back({"Batch-Erkennung", "/v1/audio/transcriptions", true, false, "gut",
                     "text/plain", [this, istText](QNetworkAccessManager* nam, int frist) {
                         auto t = std::make_shared<GroqTranskription>(verbindung(nam, frist));
                         return verfolge(t->transkribiere(QByteArray(3200, '\0'), "de", ""),
                                         istText("gut"), t);
                     }});
        k.push_back({"Websuche", "/search", true, false, R"({"text":"Gut."})", "application/json",
                     [this, istText](QNetworkAccessManager* nam, int frist) {
                         auto v = std::make_shared<GroqVerbindung>(verbindung(nam, frist));
                         return verfolge(v->websuche("q"), istText("Gut."), v);
                     }});
        k.push_back({"Modellliste", "/v1/models", false, false, R"({"data":[{"id":"m1"}]})",
                     "application/json", [this](QNetworkAccessManager* nam, int frist) {
                         return verfolge(
                             OpenRouterModelle::lade(basis() + "/v1", "k", false, frist, nam),
                             std::function<bool(const QStringList&)>(
                                 [](const QStringList& l) { return l == QStringList{"m1"}; }));
                     }});
        k.push_back({"Wärmer", "/v1/models", false, false, R"({"data":[]})", "application/json",
                     [this](QNetworkAccessManager* nam, int frist) -> Stand {
                         const int vorher = peer.anfragen("/v1/models");
                         auto w = std::make_shared<VerbindungsWaermer>(
                             [this] {
                                 return GroqKonfiguration::byok(basis() + "/v1", "", "m", false,
                                                                std::nullopt, false);
                             },
                             &uhr, nam, frist);
                         w->starte();
                         uhr.vorspulen(2000);
                         // It reports nothing: done is all there is to know.
                         return [this, w, nam, vorher]() -> std::optional<bool> {
                             if (peer.anfragen("/v1/models") == vorher || !keinLaufenderReply(nam))
                                 return std::nullopt;
                             w->stoppe();
                             return true;
                         };
                     }});
        k.push_back({"Anmeldung", "/auth/login", true, false, R"({"token":"tok"})",
                     "application/json", [this, istText](QNetworkAccessManager* nam, int frist) {
                         const AuthClient c(QUrl(basis()), nam, frist);
                         return verfolge(c.login("a@b.de", "pw", std::nullopt), istText("tok"));
                     }});
        k.push_back({"Profil", "/auth/me", false, false, R"({"email":"a@b.de"})",
                     "application/json", [this](QNetworkAccessManager* nam, int frist) {
                         const AuthClient c(QUrl(basis()), nam, frist);
                         return verfolge(
                             c.profil("tok"),
                             std::function<bool(const AuthClient::Profil&)>(
                                 [](const AuthClient::Profil& p) { return p.email == "a@b.de"; }));
                     }});
        k.push_back({"Prompt-Sync", "/prompt/cleanup", false, false, "Neuer Prompt", "text/plain",
                     [this](QNetworkAccessManager* nam, int frist) -> Stand {
                         auto s = Speicher::imSpeicher();
                         auto sync = std::make_shared<PromptSync>(
                             s, [this] { return QUrl(basis()); }, nam, nullptr, frist);
                         auto lauf = starte(sync->aktualisiere());
                         return [lauf, sync, s]() -> std::optional<bool> {
                             if (!lauf->fertig) return std::nullopt;
                             return Einstellungen(s).cleanupPrompt() == "Neuer Prompt";
                         };
                     }});
        k.push_back({"Qualitätsprobe", "/collect", true, true, "ok", "text/plain",
                     [this](QNetworkAccessManager* nam, int frist) -> Stand {
                         const int vorher = peer.anfragen("/collect");
                         const qint64 logVorher = logGroesse();
                         QAUpload::Quellen q{[] { return std::optional<QString>("tok"); },
                                             [this] { return QUrl(basis()); },
                                             "geraet",
                                             nam,
                                             {}};
                         q.fristMs = frist;
                         // The uploader ends its requests with itself: it lives on.
                         auto upload = std::make_shared<QAUpload>(q);
                         upload->sende(QARecord{}, QByteArray(3200, '\0'), std::nullopt);
                         return [this, nam, vorher, logVorher, upload]() -> std::optional<bool> {
                             if (peer.anfragen("/collect") == vorher || !keinLaufenderReply(nam))
                                 return std::nullopt;
                             return !logAb(logVorher).contains("QA-Upload");
                         };
                     }});
        k.push_back({"Update-Version", "/linux-x86_64/version", false, false,
                     R"({"version":"1.0.0","sig":"x"})", "application/json",
                     [this](QNetworkAccessManager* nam, int frist) {
                         return verfolge(
                             UpdateAbruf::lade(nam, QUrl(basis() + "/linux-x86_64/version"),
                                               {frist, 0, 64 * 1024}),
                             std::function<bool(const QByteArray&)>(
                                 [](const QByteArray& b) { return b.contains("1.0.0"); }));
                     }});
        k.push_back({"Update-Archiv", "/linux-x86_64/download/vokami.zip", false, false,
                     "PK-Archiv", "application/zip", [this](QNetworkAccessManager* nam, int frist) {
                         // Streamed into a file, as the updater does.
                         auto datei = std::make_shared<QTemporaryFile>();
                         EXPECT_TRUE(datei->open());
                         return verfolge(
                             UpdateAbruf::speichere(
                                 nam, QUrl(basis() + "/linux-x86_64/download/vokami.zip"),
                                 {frist, 0, 8 * 1024 * 1024}, *datei),
                             std::function<bool(const qint64&)>([datei](const qint64& n) {
                                 return n == 9 && datei->seek(0) && datei->readAll() == "PK-Archiv";
                             }),
                             datei);
                     }});
        return k;
    }

    // Runs one request to its end; nothing when it did not end in time.
    std::optional<bool> lauf(const Klient& k, QNetworkAccessManager* nam, int fristMs) {
        const Stand stand = k.starte(nam, fristMs);
        std::optional<bool> ende;
        warteBis([&] { return (ende = stand()).has_value(); }, fristMs + 20000);
        return ende;
    }
};

} // namespace

TEST_F(Tuer, JederKlientGegenJedeStoerung) {
    struct Stoerung {
        const char* name;
        V verhalten;
        bool mitErfolgsstatus; // the head says 200
        bool ohneKopf;         // no whole head of an answer
    };
    const Stoerung stoerungen[] = {
        {"endloser Körper", V::endlos, true, false},
        {"ein Byte je Takt", V::tropfen, true, false},
        {"Reset ohne Antwort", V::ohneAntwort, false, true},
        {"halbe Statuszeile", V::halbeStatuszeile, false, true},
        {"halber Kopf", V::halberKopf, false, true},
        {"riesiger Fehlertext", V::riesenFehler, false, false},
    };
    qint64 groessterZuwachs = 0;
    for (const Klient& k : klienten()) {
        SCOPED_TRACE(k.name);
        QNetworkAccessManager nam;
        // Good first: the connection it leaves open is the one Qt would send again on.
        peer.setze(k.pfad, V::gut, k.gut, k.typ);
        peer.setze("/prompt/edit", V::gut, "Edit", "text/plain");
        ASSERT_EQ(lauf(k, &nam, langMs), std::optional<bool>(true));
        for (const Stoerung& s : stoerungen) {
            SCOPED_TRACE(s.name);
            peer.setze(k.pfad, s.verhalten);
            const int vorher = peer.anfragen(k.pfad);
            const qint64 basisKB = neueSpitze();
            const std::optional<bool> ende = lauf(k, &nam, kurzMs);
            const qint64 zuwachs = speicherKB("VmHWM:") - basisKB;
            groessterZuwachs = std::max(groessterZuwachs, zuwachs);
            ASSERT_TRUE(ende.has_value()) << "nicht beendet";
            // The warmer reports nothing; a client that needs only the status has its answer
            // in a 200 head; every other case is a failure.
            if (QLatin1String(k.name) == QLatin1String("Wärmer")) {
            } else if (k.nurStatus && s.mitErfolgsstatus) {
                EXPECT_TRUE(*ende);
            } else {
                EXPECT_FALSE(*ende);
            }
            // Each comes on the connection the good request left open, after the whole request
            // was written: whatever the peer did with it, it gets a POST once. A GET the door
            // waits for comes once more, on a new connection, when no head came (Qt cannot tell
            // a partial status line from a server's idle close); the warmer's is forgotten.
            const bool nochmal =
                !k.post && s.ohneKopf && QLatin1String(k.name) != QLatin1String("Wärmer");
            EXPECT_EQ(peer.anfragen(k.pfad) - vorher, nochmal ? 2 : 1) << "Zahl der Sendungen";
            EXPECT_LT(zuwachs, zuwachsGrenzeKB) << "Beginn " << basisKB << " kB";

            peer.setze(k.pfad, V::gut, k.gut, k.typ);
            EXPECT_EQ(lauf(k, &nam, langMs), std::optional<bool>(true)) << "danach nicht gut";
        }
    }
    std::printf("größter Zuwachs eines Falls: %lld kB\n", static_cast<long long>(groessterZuwachs));
}

// A request the door sends writes one line: method, host and path, status, size and time,
// never the query, a header or the body.
TEST_F(Tuer, EineLogzeileOhneKoerperOderSchluessel) {
    QNetworkAccessManager nam;
    peer.setze("/auth/login", V::gut, R"({"token":"geheim-token"})");
    const qint64 vorher = logGroesse();
    const AuthClient c(QUrl(basis() + "/?zugang=geheim-query"), &nam, langMs);
    EXPECT_EQ(ergebnis(c.login("a@b.de", "geheim-passwort", QStringLiteral("geraet"))),
              "geheim-token");
    const QStringList zeilen = logAb(vorher).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 1) << logAb(vorher).toStdString();
    EXPECT_TRUE(zeilen[0].contains("HTTP POST 127.0.0.1:" + QString::number(QUrl(basis()).port()) +
                                   "/auth/login → 200, 24 B, "))
        << zeilen[0].toStdString();
    EXPECT_FALSE(zeilen[0].contains("geheim")) << zeilen[0].toStdString();
}

// The archive's road: a success body goes into a file piece by piece and is never held; the
// cap counts what was written, a write that fails (a full disk) ends the request at once and
// says why, and an error text stays out of the file.
TEST_F(Tuer, SpeichernSchreibtStueckweiseUndPrueftJedenSchritt) {
    using Rest = HttpTor::Antwort::Rest;
    QTemporaryDir ordner;
    const QString vollOrdner = ordner.filePath(QStringLiteral("voll"));
    KleinesDateisystem platte(vollOrdner, 256);
    ASSERT_TRUE(platte.laeuft()) << platte.fehler().toStdString();
    constexpr qint64 kappe = 1024 * 1024;
    const QByteArray gut(300 * 1024, 'g');
    struct Fall {
        const char* name;
        V verhalten;
        bool vollePlatte;
        Rest rest;
        int status;
        qint64 hoechstensInDerDatei;
    };
    const Fall faelle[] = {
        {"gut", V::gut, false, Rest::ganz, 200, gut.size()},
        {"endloser Körper", V::endlos, false, Rest::zuGross, 200, kappe},
        {"abgeschnitten", V::kurz, false, Rest::abgebrochen, 200, 1000},
        {"riesiger Fehlertext", V::riesenFehler, false, Rest::zuGross, 500, 0},
        {"volle Platte", V::endlos, true, Rest::nichtGeschrieben, 200, 0},
    };
    QNetworkAccessManager nam;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        peer.setze("/archiv", f.verhalten, gut, "application/zip");
        if (f.vollePlatte) {
            ASSERT_TRUE(platte.fuelle());
        }
        QFile datei((f.vollePlatte ? vollOrdner : ordner.path()) + QStringLiteral("/archiv.zip"));
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        HttpAnfrage anfrage;
        anfrage.netz.setUrl(QUrl(basis() + QStringLiteral("/archiv")));
        HttpTor::Grenzen g;
        g.fristMs = langMs;
        g.maxBytes = kappe;
        const qint64 logVorher = logGroesse();
        // A request ended by its deadline throws: each case here must end by the door's own
        // reason first.
        auto lauf = HttpTor::speichere(std::move(anfrage), g, datei, {}, &nam);
        const HttpTor::Antwort a = ergebnis(std::move(lauf), langMs + 10000);
        EXPECT_EQ(int(a.rest), int(f.rest));
        EXPECT_EQ(a.status, f.status);
        EXPECT_LE(datei.size(), f.hoechstensInDerDatei);
        if (f.rest == Rest::ganz) {
            ASSERT_TRUE(datei.seek(0));
            EXPECT_EQ(datei.readAll(), gut);
        }
        if (f.status != 200) {
            EXPECT_EQ(datei.size(), 0);
            EXPECT_LE(a.koerper.size(), HttpTor::fehlerBytes);
            EXPECT_TRUE(a.koerper.startsWith("xxx"));
        }
        if (f.vollePlatte) {
            EXPECT_FALSE(a.schreibfehler.isEmpty());
            EXPECT_TRUE(logAb(logVorher).contains(QStringLiteral(", nicht geschrieben: ")))
                << logAb(logVorher).toStdString();
        }
        datei.remove();
        platte.leere();
    }
}

// A POST goes out again only while nothing can have reached the peer whole: Qt reports no
// byte of an answer before its whole head, so once the request was written, a peer that
// closed in silence and one that wrote part of a status line or of a head look alike. Such
// a request reaches the peer once, the caller learns that the connection closed without an
// answer, and the one log line says it was not sent again and why. A server's idle close
// that crosses a request still being written (a large body), or a GET, is sent again, once,
// on a new connection; a second failure there ends it. The peer's idle close comes with the
// next request on a connection it answered on, whatever the timing.
TEST_F(Tuer, NieZweimalGesendetWennDieAnfrageGanzHinausging) {
    peer.leerlaufMs = 0;
    const QByteArray grosserKoerper(16 * 1024 * 1024, 'x');
    struct Fall {
        const char* name;
        QByteArray methode;
        bool gross;     // a body large enough to be still going out when the peer resets
        bool vorherGut; // a good request first leaves a connection open, then idles past
                        // the peer's idle time
        V verhalten;    // what the peer does with the request on a new connection
        bool erfolg;
        int sendungen;       // the peer's count for the request
        const char* logteil; // what the request's log line says of sending again
    };
    const char* ganzGesendet = "(Verbindung ohne Antwort geschlossen; nicht erneut gesendet: "
                               "die Anfrage war ganz gesendet)";
    const Fall faelle[] = {
        {"POST, halbe Statuszeile", "POST", false, false, V::halbeStatuszeile, false, 1,
         ganzGesendet},
        {"POST, halbe Statuszeile, offene Verbindung", "POST", false, true, V::halbeStatuszeile,
         false, 1, ganzGesendet},
        {"POST, halber Kopf", "POST", false, false, V::halberKopf, false, 1, ganzGesendet},
        {"GET, halbe Statuszeile", "GET", false, false, V::halbeStatuszeile, false, 1,
         ganzGesendet},
        {"GET, halber Kopf", "GET", false, false, V::halberKopf, false, 1, ganzGesendet},
        {"POST, Reset ohne Antwort", "POST", false, false, V::ohneAntwort, false, 1, ganzGesendet},
        // The peer's idle close crossing the request: the peer saw the head and let go.
        {"POST nach Leerlauf", "POST", false, true, V::gut, false, 1, ganzGesendet},
        {"GET nach Leerlauf", "GET", false, true, V::gut, true, 2,
         "(einmal erneut gesendet: eine offen gehaltene Verbindung war ohne Antwort "
         "geschlossen)"},
        {"großer POST nach Leerlauf", "POST", true, true, V::gut, true, 2,
         "(einmal erneut gesendet: "},
        {"großer POST nach Leerlauf, auch die neue Verbindung ohne Antwort", "POST", true, true,
         V::ohneAntwort, false, 2, "(einmal erneut gesendet: "},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QNetworkAccessManager nam;
        const QString pfad = QStringLiteral("/einmal");
        const auto sende = [&](bool gross) {
            HttpAnfrage a;
            a.netz.setUrl(QUrl(basis() + pfad));
            a.methode = f.methode;
            if (f.methode == "POST") {
                a.setzeHeader("Content-Type", "application/json");
                a.koerper = gross ? grosserKoerper : QByteArray(R"({"text":"diktat"})");
            }
            HttpTor::Grenzen g;
            g.fristMs = langMs;
            return HttpTor::sende(std::move(a), g, {}, &nam);
        };
        peer.setze(pfad, V::gut, "gut", "text/plain");
        if (f.vorherGut) {
            const HttpTor::Antwort erste = ergebnis(sende(false), langMs + 5000);
            ASSERT_EQ(erste.koerper, "gut");
        }
        peer.setze(pfad, f.verhalten, "gut", "text/plain");
        const int vorher = peer.anfragen(pfad);
        const qint64 logVorher = logGroesse();
        auto lauf = starte(sende(f.gross));
        ASSERT_TRUE(warteBis([&] { return lauf->fertig; }, langMs + 5000));
        EXPECT_EQ(!lauf->fehler && lauf->wert->erfolg() && lauf->wert->koerper == "gut", f.erfolg);
        if (!f.erfolg) {
            ASSERT_NE(lauf->fehler, nullptr);
            try {
                std::rethrow_exception(lauf->fehler);
            } catch (const TransportFehler& t) {
                EXPECT_EQ(t.code, QNetworkReply::RemoteHostClosedError);
                // After the second send Qt may give up on its own, in its own words.
                if (f.sendungen == 1) {
                    EXPECT_EQ(t.text, QStringLiteral("Verbindung ohne Antwort geschlossen"));
                }
            } catch (...) {
                ADD_FAILURE() << "kein TransportFehler";
            }
        }
        // Also after a moment: a second send would come from Qt's own reconnect.
        warteBis([] { return false; }, 300);
        EXPECT_EQ(peer.anfragen(pfad) - vorher, f.sendungen);
        QStringList zeilen;
        for (const QString& z : logAb(logVorher).split('\n', Qt::SkipEmptyParts))
            if (z.contains(QStringLiteral("HTTP ")) && z.contains(pfad)) zeilen.append(z);
        ASSERT_EQ(zeilen.size(), 1) << zeilen.join('\n').toStdString();
        EXPECT_TRUE(zeilen[0].contains(QString::fromUtf8(f.logteil))) << zeilen[0].toStdString();
        // One story: never "not sent again" and "sent again" in one line.
        EXPECT_FALSE(zeilen[0].contains(QStringLiteral("nicht erneut gesendet")) &&
                     zeilen[0].contains(QStringLiteral("einmal erneut gesendet")))
            << zeilen[0].toStdString();
    }
}

// The streamed clean-up the same way: its request reached the peer whole, so an idle close
// that crossed it ends it with an error instead of a second send the provider might answer.
TEST_F(Tuer, GestreamteBereinigungNachLeerlaufNichtNeuGesendet) {
    peer.leerlaufMs = 0;
    const QString pfad = QStringLiteral("/v1/chat/completions");
    peer.setze(pfad, V::gut, gutStrom, "text/event-stream");
    QNetworkAccessManager nam;
    GroqChat chat(verbindung(&nam, langMs));
    EXPECT_EQ(ergebnis(chat.fuehreAusGestreamt("s", "n", {}), langMs + 5000), "Gut.");
    const int vorher = peer.anfragen(pfad);
    auto lauf = starte(chat.fuehreAusGestreamt("s", "n", {}));
    ASSERT_TRUE(warteBis([&] { return lauf->fertig; }, langMs + 5000));
    EXPECT_NE(lauf->fehler, nullptr);
    warteBis([] { return false; }, 300);
    EXPECT_EQ(peer.anfragen(pfad) - vorher, 1);
    EXPECT_EQ(peer.abgelaufen(pfad), 1);
    // And the next one works.
    EXPECT_EQ(ergebnis(chat.fuehreAusGestreamt("s", "n", {}), langMs + 5000), "Gut.");
}

// A request that never reached a server that was done with its connection comes through:
// a GET that crossed an HTTP/1.1 server's idle close, and a GET or POST on an HTTP/2 stream
// the server declared unprocessed (GOAWAY with NO_ERROR and the last stream it took) or
// refused. Each request from the second on meets that (after a GOAWAY every other one: the
// connection it ended is gone, and the next request opens a fresh one); each goes out once
// more, on a new connection or stream, reaches the server once, and its one log line says it
// was sent again and why.
TEST_F(Tuer, WasNieAnkamWirdEinmalErneutGesendet) {
    struct Fall {
        const char* name;
        std::optional<H2Gegenstelle::Art> h2; // none: HTTP/1.1, the peer closing while idle
        QByteArray methode;
        const char* warum;
        int erneut; // of anzahl requests, those sent again
    };
    constexpr int anzahl = 12;
    const char* leerlauf = "(einmal erneut gesendet: eine offen gehaltene Verbindung war ohne "
                           "Antwort geschlossen)";
    const char* goaway = "(einmal erneut gesendet: der Server hatte sie laut GOAWAY nicht "
                         "verarbeitet)";
    const char* abgewiesen = "(einmal erneut gesendet: der Server hatte den Stream abgewiesen "
                             "(REFUSED_STREAM))";
    const Fall faelle[] = {
        {"HTTP/1.1, GET", std::nullopt, "GET", leerlauf, anzahl - 1},
        {"HTTP/2 GOAWAY, GET", H2Gegenstelle::Art::goaway, "GET", goaway, anzahl / 2},
        {"HTTP/2 GOAWAY, POST", H2Gegenstelle::Art::goaway, "POST", goaway, anzahl / 2},
        {"HTTP/2 REFUSED_STREAM, GET", H2Gegenstelle::Art::abgewiesen, "GET", abgewiesen,
         anzahl - 1},
        {"HTTP/2 REFUSED_STREAM, POST", H2Gegenstelle::Art::abgewiesen, "POST", abgewiesen,
         anzahl - 1},
    };
    const QByteArray koerper = R"({"text":"diktat"})";
    peer.leerlaufMs = 0;
    const QString pfad = QStringLiteral("/v1/models");
    peer.setze(pfad, V::gut, "gut", "text/plain");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::optional<H2Gegenstelle> h2;
        if (f.h2) {
            h2.emplace(*f.h2);
            ASSERT_TRUE(h2->laeuft()) << h2->fehler().toStdString();
        }
        const QString url = (h2 ? h2->basis() : basis()) + pfad;
        const QSslConfiguration ssl = h2 ? h2->ssl() : QSslConfiguration();
        QNetworkAccessManager nam;
        const int vorher = peer.anfragen(pfad);
        const int abgelaufenVorher = peer.abgelaufen(pfad);
        const qint64 logVorher = logGroesse();
        int gut = 0;
        for (int i = 0; i < anzahl; ++i) {
            HttpTor::Grenzen g;
            g.fristMs = langMs;
            auto lauf = starte(HttpTor::sende(
                anfrageAn(url, f.methode, koerper, h2 ? &ssl : nullptr), g, {}, &nam));
            ASSERT_TRUE(warteBis([&] { return lauf->fertig; }, langMs + 5000));
            gut += !lauf->fehler && lauf->wert->status == 200 && lauf->wert->koerper == "gut";
        }
        EXPECT_EQ(gut, anzahl);
        if (h2) {
            // The server acted on each request once, and left one stream of each sent again
            // alone.
            EXPECT_EQ(h2->angenommen(pfad), anzahl);
            EXPECT_EQ(h2->verworfen(pfad) + h2->abgewiesen(pfad), f.erneut);
            EXPECT_EQ(h2->koerperBytes(pfad), f.methode == "POST" ? anzahl * koerper.size() : 0);
        } else {
            EXPECT_EQ(peer.anfragen(pfad) - vorher, 2 * anzahl - 1);
            EXPECT_EQ(peer.abgelaufen(pfad) - abgelaufenVorher, anzahl - 1);
        }
        // One line a request, the first on a new connection without a second send.
        const QStringList zeilen = logZeilen(logVorher, pfad);
        ASSERT_EQ(zeilen.size(), anzahl) << zeilen.join('\n').toStdString();
        EXPECT_FALSE(zeilen[0].contains(QStringLiteral("erneut"))) << zeilen[0].toStdString();
        int erneut = 0;
        for (int i = 1; i < anzahl; ++i) {
            EXPECT_TRUE(zeilen[i].contains(QStringLiteral(" → 200, 3 B, ")))
                << zeilen[i].toStdString();
            const int weil = int(zeilen[i].count(QString::fromUtf8(f.warum)));
            EXPECT_LE(weil, 1) << zeilen[i].toStdString();
            EXPECT_EQ(zeilen[i].count(QStringLiteral("erneut")), weil) << zeilen[i].toStdString();
            erneut += weil;
        }
        EXPECT_EQ(erneut, f.erneut) << zeilen.join('\n').toStdString();
    }
}

// The streamed clean-up the same way over HTTP/2: its request the server declared unprocessed
// or refused goes out once more before the stream is read, and the text comes whole. (After a
// GOAWAY every other request meets one: the next opens a fresh connection.)
TEST_F(Tuer, GestreamteBereinigungUeberHttp2KommtAn) {
    const QString pfad = QStringLiteral("/v1/chat/completions");
    constexpr int anzahl = 6;
    for (const auto art : {H2Gegenstelle::Art::goaway, H2Gegenstelle::Art::abgewiesen}) {
        SCOPED_TRACE(art == H2Gegenstelle::Art::goaway ? "GOAWAY" : "REFUSED_STREAM");
        H2Gegenstelle h2(art);
        ASSERT_TRUE(h2.laeuft()) << h2.fehler().toStdString();
        // The client builds its own requests: its peer's certificate is trusted for this run.
        const QSslConfiguration vorher = QSslConfiguration::defaultConfiguration();
        QSslConfiguration::setDefaultConfiguration(h2.ssl());
        QNetworkAccessManager nam;
        GroqChat chat(verbindung(&nam, langMs, h2.basis()));
        const qint64 logVorher = logGroesse();
        int gut = 0;
        for (int i = 0; i < anzahl; ++i) {
            auto lauf = starte(chat.fuehreAusGestreamt("s", "n", {}));
            EXPECT_TRUE(warteBis([&] { return lauf->fertig; }, langMs + 5000));
            gut += lauf->fertig && !lauf->fehler && *lauf->wert == "Gut.";
        }
        QSslConfiguration::setDefaultConfiguration(vorher);
        EXPECT_EQ(gut, anzahl);
        const int erneut = art == H2Gegenstelle::Art::goaway ? anzahl / 2 : anzahl - 1;
        EXPECT_EQ(h2.angenommen(pfad), anzahl);
        EXPECT_EQ(h2.verworfen(pfad) + h2.abgewiesen(pfad), erneut);
        QStringList zeilen;
        ASSERT_TRUE(
            warteBis([&] { return (zeilen = logZeilen(logVorher, pfad)).size() == anzahl; }, 10000))
            << zeilen.join('\n').toStdString();
        EXPECT_EQ(zeilen.filter(QStringLiteral("(einmal erneut gesendet: der Server hatte")).size(),
                  erneut)
            << zeilen.join('\n').toStdString();
        EXPECT_EQ(zeilen.filter(QStringLiteral(", vollständig")).size(), anzahl)
            << zeilen.join('\n').toStdString();
    }
}

// A server that stops taking streams while one of the connection still runs (a graceful
// restart, a limit on a connection's age): the stream it named unprocessed goes out once more
// at once, on a new connection, and is answered while the other one is still held; the held
// one is answered after. Its deadline is far off, so only a second send at once can answer it
// while the other stream is held.
TEST_F(Tuer, GoawayWaehrendEinAndererStromLaeuft) {
    H2Gegenstelle h2(H2Gegenstelle::Art::goawayMitten);
    ASSERT_TRUE(h2.laeuft()) << h2.fehler().toStdString();
    const QSslConfiguration ssl = h2.ssl();
    const QString gehaltenPfad = QStringLiteral("/gehalten");
    const QString pfad = QStringLiteral("/v1/models");
    HttpTor::Grenzen g;
    g.fristMs = langMs;
    constexpr int runden = 20;
    for (int runde = 1; runde <= runden; ++runde) {
        SCOPED_TRACE(runde);
        QNetworkAccessManager nam;
        auto erste = starte(
            HttpTor::sende(anfrageAn(h2.basis() + gehaltenPfad, "GET", {}, &ssl), g, {}, &nam));
        ASSERT_TRUE(warteBis([&] { return h2.gehalten(gehaltenPfad) == runde; }, langMs));
        const qint64 logVorher = logGroesse();
        auto zweite =
            starte(HttpTor::sende(anfrageAn(h2.basis() + pfad, "GET", {}, &ssl), g, {}, &nam));
        ASSERT_TRUE(warteBis([&] { return zweite->fertig; }, langMs + 5000));
        EXPECT_FALSE(erste->fertig) << "der gehaltene Strom war schon beantwortet";
        ASSERT_EQ(zweite->fehler, nullptr) << "nicht erneut gesendet";
        EXPECT_EQ(zweite->wert->status, 200);
        EXPECT_EQ(zweite->wert->koerper, "gut");
        EXPECT_EQ(h2.verworfen(pfad), runde);
        EXPECT_EQ(h2.angenommen(pfad), runde);
        QStringList zeilen;
        ASSERT_TRUE(
            warteBis([&] { return !(zeilen = logZeilen(logVorher, pfad)).isEmpty(); }, 10000));
        ASSERT_EQ(zeilen.size(), 1) << zeilen.join('\n').toStdString();
        EXPECT_TRUE(zeilen[0].contains(QStringLiteral("→ 200, 3 B, "))) << zeilen[0].toStdString();
        EXPECT_EQ(
            zeilen[0].count(QStringLiteral(
                "(einmal erneut gesendet: der Server hatte sie laut GOAWAY nicht verarbeitet)")),
            1)
            << zeilen[0].toStdString();

        h2.gibFrei();
        ASSERT_TRUE(warteBis([&] { return erste->fertig; }, langMs + 5000));
        ASSERT_EQ(erste->fehler, nullptr);
        EXPECT_EQ(erste->wert->koerper, "gut");
        EXPECT_EQ(h2.angenommen(gehaltenPfad), runde);
    }
}

// A server that refuses every stream: each request goes out twice, never a third time, and
// fails; its line says it was sent again once and why.
TEST_F(Tuer, NieEinDritterVersand) {
    H2Gegenstelle h2(H2Gegenstelle::Art::immerAbgewiesen);
    ASSERT_TRUE(h2.laeuft()) << h2.fehler().toStdString();
    const QSslConfiguration ssl = h2.ssl();
    const QString pfad = QStringLiteral("/v1/models");
    QNetworkAccessManager nam;
    int bisher = 0;
    for (const char* methode : {"GET", "POST"}) {
        SCOPED_TRACE(methode);
        HttpTor::Grenzen g;
        g.fristMs = langMs;
        const qint64 logVorher = logGroesse();
        auto lauf =
            starte(HttpTor::sende(anfrageAn(h2.basis() + pfad, methode, "{}", &ssl), g, {}, &nam));
        ASSERT_TRUE(warteBis([&] { return lauf->fertig; }, langMs + 5000));
        EXPECT_NE(lauf->fehler, nullptr);
        // Also after a moment: a third send would come after the failure was reported.
        warteBis([] { return false; }, 300);
        EXPECT_EQ(h2.abgewiesen(pfad) - bisher, 2);
        bisher = h2.abgewiesen(pfad);
        EXPECT_EQ(h2.angenommen(pfad), 0);
        const QStringList zeilen = logZeilen(logVorher, pfad);
        ASSERT_EQ(zeilen.size(), 1) << zeilen.join('\n').toStdString();
        EXPECT_EQ(zeilen[0].count(QStringLiteral("(einmal erneut gesendet: der Server hatte den "
                                                 "Stream abgewiesen (REFUSED_STREAM)")),
                  1)
            << zeilen[0].toStdString();
    }
}

// A caller that cancels once the request met the close gets its cancellation, and nothing
// goes out for it any more: the door's second send waits for no one. The cancel comes as the
// reply ends without an answer, before the door decides; the one log line says cancelled.
// Plain requests, and over HTTP/2 the streamed clean-up too.
TEST_F(Tuer, NachDemAbbruchNichtErneutGesendet) {
    const std::optional<H2Gegenstelle::Art> arten[] = {std::nullopt, H2Gegenstelle::Art::goaway,
                                                       H2Gegenstelle::Art::abgewiesen};
    peer.leerlaufMs = 0;
    const QString pfad = QStringLiteral("/prompt/cleanup");
    peer.setze(pfad, V::gut, "gut", "text/plain");
    for (const auto& art : arten) {
        SCOPED_TRACE(art ? (*art == H2Gegenstelle::Art::goaway ? "GOAWAY" : "REFUSED_STREAM")
                         : "HTTP/1.1");
        std::optional<H2Gegenstelle> h2;
        if (art) {
            h2.emplace(*art);
            ASSERT_TRUE(h2->laeuft()) << h2->fehler().toStdString();
        }
        const QString url = (h2 ? h2->basis() : basis()) + pfad;
        const QSslConfiguration ssl = h2 ? h2->ssl() : QSslConfiguration();
        QNetworkAccessManager nam;
        HttpTor::Grenzen g;
        g.fristMs = langMs;
        // Leaves the connection open that the next request meets the close on.
        EXPECT_EQ(
            ergebnis(HttpTor::sende(anfrageAn(url, "GET", {}, h2 ? &ssl : nullptr), g, {}, &nam),
                     langMs + 5000)
                .koerper,
            "gut");
        std::stop_source stop;
        QObject::connect(&nam, &QNetworkAccessManager::finished, &nam, [&](QNetworkReply* r) {
            if (!r->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                stop.request_stop();
        });
        const int vorher = h2 ? h2->angenommen(pfad) : peer.anfragen(pfad);
        const qint64 logVorher = logGroesse();
        auto lauf = starte(HttpTor::sende(anfrageAn(url, "GET", {}, h2 ? &ssl : nullptr), g,
                                          stop.get_token(), &nam));
        ASSERT_TRUE(warteBis([&] { return lauf->fertig; }, langMs + 5000));
        EXPECT_TRUE(stop.stop_requested());
        bool abgebrochen = false;
        try {
            if (lauf->fehler) std::rethrow_exception(lauf->fehler);
        } catch (const Abbruch&) {
            abgebrochen = true;
        } catch (...) {
        }
        EXPECT_TRUE(abgebrochen);
        // HTTP/1.1: the peer counts the request that met its close; HTTP/2: it took none.
        if (h2) {
            EXPECT_EQ(h2->angenommen(pfad), vorher);
            EXPECT_EQ(h2->verworfen(pfad) + h2->abgewiesen(pfad), 1);
        } else {
            EXPECT_EQ(peer.anfragen(pfad) - vorher, 1);
        }
        const QStringList zeilen = logZeilen(logVorher, pfad);
        ASSERT_EQ(zeilen.size(), 1) << zeilen.join('\n').toStdString();
        EXPECT_TRUE(zeilen[0].contains(QStringLiteral(", abgebrochen"))) << zeilen[0].toStdString();
        EXPECT_FALSE(zeilen[0].contains(QStringLiteral("einmal erneut gesendet")))
            << zeilen[0].toStdString();
        if (!h2) continue;

        // The streamed clean-up, whose head the door waits for, the same way.
        const QString chatPfad = QStringLiteral("/v1/chat/completions");
        const QSslConfiguration vorherSsl = QSslConfiguration::defaultConfiguration();
        QSslConfiguration::setDefaultConfiguration(ssl);
        QNetworkAccessManager chatNam;
        GroqChat chat(verbindung(&chatNam, langMs, h2->basis()));
        EXPECT_EQ(ergebnis(chat.fuehreAusGestreamt("s", "n", {}), langMs + 5000), "Gut.");
        std::stop_source chatStop;
        QObject::connect(&chatNam, &QNetworkAccessManager::finished, &chatNam,
                         [&](QNetworkReply* r) {
                             if (!r->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                                 chatStop.request_stop();
                         });
        const qint64 chatLog = logGroesse();
        auto strom = starte(chat.fuehreAusGestreamt("s", "n", {}, chatStop.get_token()));
        EXPECT_TRUE(warteBis([&] { return strom->fertig; }, langMs + 5000));
        QSslConfiguration::setDefaultConfiguration(vorherSsl);
        EXPECT_TRUE(chatStop.stop_requested());
        EXPECT_NE(strom->fehler, nullptr);
        EXPECT_EQ(h2->angenommen(chatPfad), 1);
        QStringList chatZeilen;
        EXPECT_TRUE(warteBis([&] { return !(chatZeilen = logZeilen(chatLog, chatPfad)).isEmpty(); },
                             10000));
        EXPECT_EQ(chatZeilen.size(), 1) << chatZeilen.join('\n').toStdString();
        EXPECT_EQ(chatZeilen.filter(QStringLiteral(", abgebrochen")).size(), 1)
            << chatZeilen.join('\n').toStdString();
        EXPECT_TRUE(chatZeilen.filter(QStringLiteral("einmal erneut gesendet")).isEmpty())
            << chatZeilen.join('\n').toStdString();
    }
}

// A chunked body is whole only with its last chunk. The peer writes the body and closes at
// once, so Qt meets the close with the last bytes unread, the timing in which it used to end
// a cut body without an error. Every client, plain or streamed, takes each cut as one; a body
// with its last chunk and then the close is whole.
TEST_F(Tuer, GestueckelterKoerperNurMitLetztemStueckGanz) {
    using Rest = HttpTor::Antwort::Rest;
    QNetworkAccessManager nam;
    const QString pfad = QStringLiteral("/prompt/edit");
    for (const char* methode : {"GET", "POST"}) {
        for (const V verhalten : {V::chunkAbgebrochen, V::chunkGanz}) {
            const bool ganz = verhalten == V::chunkGanz;
            SCOPED_TRACE(std::string(methode) + (ganz ? " ganz" : " abgebrochen"));
            peer.setze(pfad, verhalten);
            int richtig = 0;
            for (int runde = 0; runde < 20; ++runde) {
                HttpAnfrage a;
                a.netz.setUrl(QUrl(basis() + pfad));
                a.methode = methode;
                HttpTor::Grenzen g;
                g.fristMs = langMs;
                const HttpTor::Antwort antwort =
                    ergebnis(HttpTor::sende(std::move(a), g, {}, &nam), langMs + 5000);
                EXPECT_EQ(antwort.status, 200);
                EXPECT_TRUE(antwort.koerper.startsWith(StoerGegenstelle::ersterChunk()));
                richtig += ganz ? antwort.rest == Rest::ganz &&
                                      antwort.koerper == StoerGegenstelle::ersterChunk()
                                : antwort.rest == Rest::abgebrochen;
            }
            EXPECT_EQ(richtig, 20);
        }
    }
    // The prompt sync takes the cut prompt as no prompt, the streamed clean-up as an error.
    auto s = Speicher::imSpeicher();
    peer.setze("/prompt/cleanup", V::chunkAbgebrochen);
    peer.setze(pfad, V::chunkAbgebrochen);
    PromptSync sync(
        s, [this] { return QUrl(basis()); }, &nam, nullptr, langMs);
    const QString editVorher = Einstellungen(s).editPrompt();
    for (int runde = 0; runde < 20; ++runde)
        ergebnis(sync.aktualisiere(), langMs + 5000);
    EXPECT_EQ(Einstellungen(s).editPrompt(), editVorher);

    const QString chatPfad = QStringLiteral("/v1/chat/completions");
    peer.setze(chatPfad, V::stromAbgebrochen);
    GroqChat chat(verbindung(&nam, langMs));
    int fehler = 0;
    for (int runde = 0; runde < 20; ++runde) {
        auto lauf = starte(chat.fuehreAusGestreamt("s", "n", {}));
        ASSERT_TRUE(warteBis([&] { return lauf->fertig; }, langMs + 5000));
        fehler += lauf->fehler != nullptr;
    }
    EXPECT_EQ(fehler, 20);
}

// The log line says what became of the answer: a complete stream as complete with its bytes
// (though the reader ends the transfer itself once the end marker came), a stream without
// its end marker as cut, a request the caller gave up as cancelled, and every error status
// of a stream alike: its text was not read.
TEST_F(Tuer, LogzeileSagtWasAusDerAntwortWurde) {
    const QString pfad = QStringLiteral("/v1/chat/completions");
    const QByteArray fehlertext = R"({"error":{"message":"nein"}})";
    struct Fall {
        const char* name;
        V verhalten;
        QByteArray koerper;
        bool abbrechen;
        const char* erwartet;
        int status = 0; // V::fehlerstatus: the peer's status
    };
    const QByteArray ganzeBytes = ", " + QByteArray::number(qstrlen(gutStrom)) + " B, ";
    const Fall faelle[] = {
        {"vollständiger Strom", V::gut, gutStrom, false, ganzeBytes.constData()},
        {"vollständiger Strom sagt es", V::gut, gutStrom, false, ", vollständig"},
        {"Strom ohne Endmarke", V::stromOhneEnde, {}, false, ", abgeschnitten"},
        {"Strom im Stück abgebrochen", V::stromAbgebrochen, {}, false, ", abgeschnitten"},
        {"abgebrochene Anfrage", V::endloseDeltas, {}, true, ", abgebrochen"},
        {"401", V::fehlerstatus, fehlertext, false, "→ 401, ", 401},
        {"404", V::fehlerstatus, fehlertext, false, "→ 404, ", 404},
        {"429", V::fehlerstatus, fehlertext, false, "→ 429, ", 429},
        {"503", V::fehlerstatus, fehlertext, false, "→ 503, ", 503},
    };
    QNetworkAccessManager nam;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        peer.fehlerstatus = f.status;
        peer.setze(pfad, f.verhalten, f.koerper,
                   f.status ? QByteArray("application/json") : QByteArray("text/event-stream"));
        GroqChat chat(verbindung(&nam, langMs));
        std::stop_source stop;
        const qint64 logVorher = logGroesse();
        bool delta = false;
        auto lauf = starte(chat.fuehreAusGestreamt(
            "s", "n", [&](const QString&) { delta = true; }, stop.get_token()));
        if (f.abbrechen) {
            ASSERT_TRUE(warteBis([&] { return delta; }, langMs));
            stop.request_stop();
        }
        ASSERT_TRUE(warteBis([&] { return lauf->fertig; }, langMs + 5000));
        QString zeile;
        ASSERT_TRUE(warteBis(
            [&] {
                for (const QString& z : logAb(logVorher).split('\n'))
                    if (z.contains(QStringLiteral("HTTP POST")) && z.contains(pfad)) zeile = z;
                return !zeile.isEmpty();
            },
            10000));
        EXPECT_TRUE(zeile.contains(QString::fromUtf8(f.erwartet))) << zeile.toStdString();
        // One mark for every error status, whether Qt had its text whole or not.
        EXPECT_EQ(zeile.contains(QStringLiteral(", Fehlertext nicht gelesen")), f.status != 0)
            << zeile.toStdString();
        if (f.status) {
            EXPECT_FALSE(zeile.contains(QStringLiteral("abgeschnitten"))) << zeile.toStdString();
        }
        EXPECT_FALSE(zeile.contains(QStringLiteral(", 0 B, ")) && !f.status) << zeile.toStdString();
        EXPECT_FALSE(zeile.contains(QStringLiteral("unvollständig"))) << zeile.toStdString();
        EXPECT_FALSE(zeile.contains(QStringLiteral("Operation canceled"))) << zeile.toStdString();
    }
}

// A complete stream keeps its connection for the next request even when its body ends a
// moment after the end marker (a server's last chunk often comes in a segment of its own);
// a body that never ends after it neither holds up the answer nor the next request.
TEST_F(Tuer, GanzerStromLaesstSeineVerbindungOffen) {
    const QString pfad = QStringLiteral("/v1/chat/completions");
    const QString danach = QStringLiteral("/danach");
    peer.setze(danach, V::gut, "gut", "text/plain");
    struct Fall {
        const char* name;
        V verhalten;
        int neueVerbindungen; // for the request that follows
    };
    const Fall faelle[] = {
        {"letztes Stück später", V::stromEndeSpaet, 0},
        {"Körper endet nie", V::stromOhneSchluss, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QNetworkAccessManager nam;
        peer.setze(pfad, f.verhalten, {}, "text/event-stream");
        GroqChat chat(verbindung(&nam, langMs));
        EXPECT_EQ(ergebnis(chat.fuehreAusGestreamt("s", "n", {}), langMs + 5000),
                  StoerGegenstelle::ersterTeil());
        const int vorher = peer.verbindungen();
        // Until the answer's transfer has ended, on its own or cut off.
        EXPECT_TRUE(warteBis([&] { return nam.findChildren<QNetworkReply*>().isEmpty(); }, 10000));
        HttpAnfrage a;
        a.netz.setUrl(QUrl(basis() + danach));
        HttpTor::Grenzen g;
        g.fristMs = langMs;
        EXPECT_EQ(ergebnis(HttpTor::sende(std::move(a), g, {}, &nam), langMs + 5000).koerper,
                  "gut");
        EXPECT_EQ(peer.verbindungen() - vorher, f.neueVerbindungen);
    }
}

// A host whose name does not resolve: the request never met a connection, so it is not sent
// again; its name is looked up once per request (the test's own resolver counts), and its line
// says that the lookup failed.
TEST(TuerOhneNetz, UnaufloesbarerNameEinmalGefragtNichtErneutGesendet) {
    // A mount namespace for its own resolv.conf, and a network of its own (the test main's).
    QProcessEnvironment netz;
    netz.insert(QStringLiteral("VOKAMI_TEST_EIGENES_NETZ"), QStringLiteral("1"));
    if (!EigenerNamensraum::hierDrin({QStringLiteral("-m")}, netz)) return;
    QTemporaryFile resolv;
    ASSERT_TRUE(resolv.open());
    resolv.write("nameserver 127.0.0.1\noptions attempts:1 timeout:5\n");
    ASSERT_TRUE(resolv.flush());
    ASSERT_EQ(::mount(QFile::encodeName(resolv.fileName()).constData(), "/etc/resolv.conf", nullptr,
                      MS_BIND, nullptr),
              0)
        << std::strerror(errno);
    DnsGegenstelle dns;
    ASSERT_TRUE(dns.laeuft()) << dns.fehler().toStdString();
    const QString name = QStringLiteral("nirgends.vokami.test");
    const QString pfad = QStringLiteral("/v1/models");
    QNetworkAccessManager nam;
    for (int runde = 1; runde <= 3; ++runde) {
        SCOPED_TRACE(runde);
        HttpTor::Grenzen g;
        g.fristMs = langMs;
        const qint64 logVorher = logGroesse();
        auto lauf = starte(HttpTor::sende(
            anfrageAn(QStringLiteral("http://") + name + pfad, "GET", {}), g, {}, &nam));
        ASSERT_TRUE(warteBis([&] { return lauf->fertig; }, langMs + 5000));
        ASSERT_NE(lauf->fehler, nullptr);
        try {
            std::rethrow_exception(lauf->fehler);
        } catch (const TransportFehler& t) {
            EXPECT_EQ(t.code, QNetworkReply::HostNotFoundError) << t.text.toStdString();
        } catch (...) {
            ADD_FAILURE() << "kein TransportFehler";
        }
        // Also after a moment: a second send would look the name up again.
        warteBis([] { return false; }, 300);
        EXPECT_EQ(dns.anfragen(name), runde);
        const QStringList zeilen = logZeilen(logVorher, pfad);
        ASSERT_EQ(zeilen.size(), 1) << zeilen.join('\n').toStdString();
        EXPECT_TRUE(
            zeilen[0].contains(QStringLiteral("(nicht erneut gesendet: keine Verbindung, der "
                                              "Name des Servers ließ sich nicht auflösen)")))
            << zeilen[0].toStdString();
        EXPECT_TRUE(zeilen[0].contains(QStringLiteral("not found"))) << zeilen[0].toStdString();
        EXPECT_FALSE(zeilen[0].contains(QStringLiteral("einmal erneut")))
            << zeilen[0].toStdString();
    }
}

// The program ends while an answer still streams in on the shared network manager: its
// network thread is still handling data when the application goes. A thread that outlives
// the application's event delivery drops its last events, and with them the deletion of its
// connection objects, so the leak check runs without the system libraries' suppressions:
// those leaks are the sign. (Delivering into an application being torn down also crashed,
// rarely.)
TEST(TuerEnde, ProgrammEndetWaehrendEineAntwortStroemt) {
    NUR_MIT_LECKPRUEFUNG();
    auto umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("fast_unwind_on_malloc=0"));
    for (int lauf = 0; lauf < 5; ++lauf) {
        QProcess helfer;
        helfer.setProcessEnvironment(umgebung);
        helfer.setProcessChannelMode(QProcess::MergedChannels);
        helfer.start(QStringLiteral(TUER_ENDE_HELFER), {});
        ASSERT_TRUE(helfer.waitForFinished(30000));
        EXPECT_EQ(helfer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(helfer.exitCode(), 0) << helfer.readAll().toStdString();
    }
}
