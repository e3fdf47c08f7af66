/*
 * Builds requests from a configuration and sends them, whole or as a stream of events. request
 * sets address, credential and headers; the caller adds the body and passes the result to sende,
 * which repeats failed attempts, or to sendeZeilen, which opens the stream once. versuch makes a
 * single attempt and turns a body that broke off into an exception, so that sende can treat it
 * like a lost connection. websuche builds its own request but goes through sende as well.
 */
#include "VokamiCore/Dienste/GroqVerbindung.h"

#include "VokamiCore/Dienste/VokamiFehler.h"
#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Netz/Adressen.h"
#include "VokamiCore/Netz/DienstFehler.h"
#include "VokamiCore/Netz/HttpTor.h"
#include "VokamiCore/Netz/NetzWarten.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

namespace {

// The start of an error body as text; empty unless those bytes are valid UTF-8.
QString anfangAlsText(const QByteArray& koerper) {
    const QByteArray anfang = koerper.left(300);
    // fromUtf8 replaces bad bytes instead of failing, so only the way back shows whether the bytes
    // were valid.
    const QString text = QString::fromUtf8(anfang);
    return text.toUtf8() == anfang ? text : QString();
}

// The head arrived but the body broke off. Repeated like a lost connection; when the
// repetitions run out, the answer is unusable, not the network.
struct KoerperAbgebrochen : TransportFehler {
    using TransportFehler::TransportFehler;
};

QCoro::Task<HttpTor::Antwort> versuch(QNetworkAccessManager* session, HttpAnfrage a, int fristMs,
                                      std::stop_token stop) {
    HttpTor::Grenzen g;
    g.fristMs = fristMs;
    g.maxBytes = GroqVerbindung::maxAntwortBytes;
    HttpTor::Antwort antwort = co_await HttpTor::sende(std::move(a), g, stop, session);
    // Only a successful answer is useless when cut at the limit; an error answer goes on, because
    // its status and the start of its body are enough.
    if (antwort.rest == HttpTor::Antwort::Rest::zuGross && antwort.erfolg())
        throw DienstFehler::ungueltigeAntwort();
    if (antwort.rest == HttpTor::Antwort::Rest::abgebrochen)
        throw KoerperAbgebrochen(QNetworkReply::RemoteHostClosedError,
                                 QStringLiteral("Antwort unvollständig"));
    co_return antwort;
}

} // namespace

GroqVerbindung::GroqVerbindung(GroqKonfiguration konfig, QNetworkAccessManager* session,
                               Planer* planer)
    : GroqVerbindung(std::move(konfig), session, planer, Zeitlimits{}) {}

GroqVerbindung::GroqVerbindung(GroqKonfiguration konfig, QNetworkAccessManager* session,
                               Planer* planer, Zeitlimits zeitlimits)
    : konfig_(std::move(konfig))
    , session_(session ? session : geteilteSession())
    , planer_(planer ? planer : &standardPlaner())
    , zeit_(zeitlimits) {}

QNetworkAccessManager* GroqVerbindung::geteilteSession() {
    return HttpTor::geteilteSession();
}

HttpAnfrage GroqVerbindung::request(const QString& pfad, const QByteArray& methode) const {
    const QString geraet = konfig_.geraeteID.value_or(QString());
    // The backend needs a token or a device id to know the caller; a provider reached directly may
    // work without a key.
    if (!konfig_.direkt && konfig_.apiKey.isEmpty() && geraet.isEmpty())
        throw DienstFehler::keinKey();

    HttpAnfrage a;
    a.netz.setUrl(Adressen::angehaengt(konfig_.baseURL, pfad));
    a.methode = methode;
    if (!konfig_.apiKey.isEmpty()) {
        if (konfig_.anthropic)
            a.setzeHeader("x-api-key", konfig_.apiKey.toUtf8());
        else
            a.setzeHeader("Authorization", "Bearer " + konfig_.apiKey.toUtf8());
    }
    if (konfig_.anthropic) a.setzeHeader("anthropic-version", "2023-06-01");
    // The device id and the backend's headers stay away from providers that are reached directly.
    if (!konfig_.direkt) {
        if (!geraet.isEmpty()) a.setzeHeader("X-Device-Id", geraet.toUtf8());
        a.setzeHeader("X-Backend", konfig_.backend.toUtf8());
        if (konfig_.zweck && !konfig_.zweck->isEmpty())
            a.setzeHeader("X-Zweck", konfig_.zweck->toUtf8());
    }
    a.netz.setTransferTimeout(zeit_.anfrageMs);
    return a;
}

QCoro::Task<QByteArray> GroqVerbindung::sende(HttpAnfrage anfrage, std::stop_token stop) const {
    // A limit set on the request itself goes before the general one.
    const int frist = anfrage.zeitlimitMs() > 0 ? anfrage.zeitlimitMs() : zeit_.anfrageMs;
    // n counts the repetitions already made: with wiederholungen = 2 the attempts run at n = 0, 1
    // and 2, and a failure at n = 2 is final.
    for (int n = 0;; ++n) {
        if (stop.stop_requested()) throw Abbruch{};
        // Stays empty after a transport error worth repeating. The pause has to wait until after
        // the handler, since co_await is not allowed inside a catch block.
        std::optional<HttpTor::Antwort> ergebnis;
        try {
            // Passes a copy, because a further attempt needs the request intact.
            ergebnis = co_await versuch(session_, anfrage, frist, stop);
        } catch (const TransportFehler& f) {
            if (!VokamiFehler::istWiederholbar(f.code) || n >= zeit_.wiederholungen) {
                // Tells a broken body from a lost connection once repeating is over; the plain
                // rethrow below keeps the type and code of the original error.
                if (dynamic_cast<const KoerperAbgebrochen*>(&f))
                    throw DienstFehler::ungueltigeAntwort();
                throw;
            }
        }
        if (ergebnis) {
            if (ergebnis->status <= 0) throw DienstFehler::ungueltigeAntwort();
            const int status = ergebnis->status;
            if (ergebnis->erfolg()) co_return ergebnis->koerper;
            // Other statuses fail at once, while repeatable ones fall through to the pause until
            // the repetitions are used up.
            if (!VokamiFehler::istWiederholbar(status) || n >= zeit_.wiederholungen)
                throw DienstFehler::http(status, anfangAlsText(ergebnis->koerper));
        }
        // A pause that does not run to its end counts as cancelled.
        if (!co_await NetzWarten::pause(*planer_, zeit_.pauseMs, stop)) throw Abbruch{};
    }
}

QCoro::Task<std::unique_ptr<SSEStrom>> GroqVerbindung::sendeZeilen(HttpAnfrage anfrage,
                                                                   std::stop_token stop) const {
    HttpTor::Grenzen g;
    // Streams have their own time limit, separate from that of whole answers.
    g.fristMs = zeit_.streamMs;
    auto oeffnen = HttpTor::oeffne(std::move(anfrage), g, stop, session_);
    const HttpTor::Offen offen = co_await oeffnen;
    auto strom = std::make_unique<SSEStrom>(offen.reply, offen.waechter, stop);
    // The head is awaited before the stream is handed out, so an error status reaches the caller
    // as an exception and not as an event. Nothing is repeated here.
    const int status = co_await strom->warteAufKopf();
    if (status >= 0 && (status < 200 || status > 299))
        throw DienstFehler::http(status, QStringLiteral("stream"));
    co_return strom;
}

QCoro::Task<QString> GroqVerbindung::websuche(QString query, std::stop_token stop) const {
    const QUrl& basis = konfig_.baseURL;
    // Resolving against a base without a host would give no address to send to.
    if (!basis.isValid() || basis.isRelative() || basis.host().isEmpty())
        throw DienstFehler::ungueltigeAntwort();
    HttpAnfrage a;
    // The leading slash replaces the whole path of the base: "/openai/v1" becomes "/search" on the
    // same host. request would append to the path instead.
    a.netz.setUrl(basis.resolved(QUrl(QStringLiteral("/search"))));
    a.methode = "POST";
    if (!konfig_.apiKey.isEmpty())
        a.setzeHeader("Authorization", "Bearer " + konfig_.apiKey.toUtf8());
    const QString geraet = konfig_.geraeteID.value_or(QString());
    if (!geraet.isEmpty()) a.setzeHeader("X-Device-Id", geraet.toUtf8());
    a.setzeHeader("Content-Type", "application/json");
    a.koerper = QJsonDocument(QJsonObject{{"query", query}}).toJson(QJsonDocument::Compact);
    a.netz.setTransferTimeout(zeit_.anfrageMs);

    const QByteArray antwort = co_await sende(std::move(a), stop);
    const QJsonValue text = QJsonDocument::fromJson(antwort).object().value(QStringLiteral("text"));
    // A reply without a "text" string, or one that is not JSON, gives the empty text and no error.
    co_return text.isString() ? text.toString() : QString();
}
