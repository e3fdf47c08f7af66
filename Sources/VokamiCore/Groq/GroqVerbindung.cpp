/*
 * Builds requests with the right credentials and sends them, either as a whole with repetitions or
 * as a stream of events. request fills in address and headers; sende runs versuch once per
 * attempt, sorts its outcome into answer, repetition or exception, and pauses in between.
 * sendeZeilen makes a single attempt and hands over the open stream once the status is known.
 * Cancellation surfaces as Abbruch, network trouble as TransportFehler and an unusable or refused
 * answer as GroqFehler. Connections without a session of their own share one network manager that
 * lives on the main thread.
 */
#include "VokamiCore/Groq/GroqVerbindung.h"

#include "VokamiCore/Groq/Adressen.h"
#include "VokamiCore/Groq/AntwortWaechter.h"
#include "VokamiCore/Groq/GroqFehler.h"
#include "VokamiCore/Groq/NetzWarten.h"
#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Grundlagen/VokamiFehler.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>

namespace {

// Requests of the connection neither store nor send cookies.
class OhneKekse final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Ends a request that is still running when its coroutine is left early. deleteLater() instead of
// delete, because the coroutine may have been resumed from one of the reply's own signals.
struct ReplyLoescher {
    void operator()(QNetworkReply* r) const {
        if (!r->isFinished()) r->abort();
        r->deleteLater();
    }
};
using ReplyHalter = std::unique_ptr<QNetworkReply, ReplyLoescher>;

QNetworkReply* starte(QNetworkAccessManager* session, const HttpAnfrage& a) {
    if (a.methode == "GET" && a.koerper.isEmpty()) return session->get(a.netz);
    return session->sendCustomRequest(a.netz, a.methode, a.koerper);
}

// Network-layer and proxy failures: the request got no usable HTTP answer.
bool istTransportfehler(QNetworkReply::NetworkError fehler) {
    return fehler > 0 && fehler < 200;
}

// The start of an error body as text; empty unless those bytes are valid UTF-8.
QString anfangAlsText(const QByteArray& koerper) {
    // Invalid bytes decode to the replacement character, which encodes differently, so the
    // comparison below fails for them.
    const QByteArray anfang = koerper.left(300);
    const QString text = QString::fromUtf8(anfang);
    return text.toUtf8() == anfang ? text : QString();
}

Planer& standardPlaner() {
    static QtPlaner planer;
    return planer;
}

// http stays false when a reply finished without an error and without a status; sende treats that
// as an invalid answer.
struct Versuchsergebnis {
    bool http = false;
    int status = 0;
    QByteArray koerper;
};

// The head arrived but the body broke off. Repeated like a lost connection; when the
// repetitions run out, the answer is unusable, not the network.
struct KoerperAbgebrochen : TransportFehler {
    using TransportFehler::TransportFehler;
};

TransportFehler zeitUeberschritten() {
    return TransportFehler(QNetworkReply::TimeoutError, QStringLiteral("Zeitüberschreitung"));
}

// Makes one attempt and gives back any HTTP answer, also a 404 or 500; judging the status is left
// to sende. The request is held by reference, so the caller must keep it alive until the task
// ends, as sende does in its own frame.
QCoro::Task<Versuchsergebnis> versuch(QNetworkAccessManager* session, const HttpAnfrage& a,
                                      std::stop_token stop) {
    ReplyHalter reply(starte(session, a));
    auto* waechter =
        new AntwortWaechter(reply.get(), a.zeitlimitMs(), GroqVerbindung::maxAntwortBytes,
                            AntwortWaechter::Koerper::sammeln);
    // Shared with the callback and set before abort(), so the code after the wait can tell a
    // requested stop from a time-out. Both would otherwise show up as a cancelled operation.
    auto abgebrochen = std::make_shared<bool>(false);
    QPointer<QNetworkReply> r(reply.get());
    std::stop_callback wecker(stop, [r, abgebrochen] {
        *abgebrochen = true;
        if (r) r->abort();
    });
    co_await reply.get();
    if (*abgebrochen) throw Abbruch{};
    QByteArray koerper = waechter->nimmKoerper(); // also what is still unread
    // The guard's two flags must be checked before the reply's error: its aborts leave a
    // cancellation error there, and an oversized body would be reported as a time-out.
    if (waechter->fristAbgelaufen()) throw zeitUeberschritten();
    if (waechter->zuGross()) throw GroqFehler::ungueltigeAntwort();
    const auto fehler = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (istTransportfehler(fehler)) {
        // Nobody asked to cancel: the transfer time-out aborted it.
        if (fehler == QNetworkReply::OperationCanceledError ||
            fehler == QNetworkReply::TimeoutError)
            throw zeitUeberschritten();
        // A status means the head had arrived, so the body was what broke off.
        if (status.isValid()) throw KoerperAbgebrochen(fehler, reply->errorString());
        throw TransportFehler(fehler, reply->errorString());
    }
    // Qt also sets an error for statuses such as 404, so a valid status is accepted before the
    // error is looked at again.
    if (status.isValid()) co_return Versuchsergebnis{true, status.toInt(), std::move(koerper)};
    if (fehler != QNetworkReply::NoError) throw TransportFehler(fehler, reply->errorString());
    co_return Versuchsergebnis{};
}

} // namespace

GroqVerbindung::GroqVerbindung(GroqKonfiguration konfig, QNetworkAccessManager* session,
                               Planer* planer)
    : GroqVerbindung(std::move(konfig), session, planer, Zeitlimits{}) {}

// A null session selects the shared one, and a null planner the standard one.
GroqVerbindung::GroqVerbindung(GroqKonfiguration konfig, QNetworkAccessManager* session,
                               Planer* planer, Zeitlimits zeitlimits)
    : konfig_(std::move(konfig))
    , session_(session ? session : geteilteSession())
    , planer_(planer ? planer : &standardPlaner())
    , zeit_(zeitlimits) {}

QNetworkAccessManager* GroqVerbindung::geteilteSession() {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    // The application object owns the manager. The QPointer becomes null when that object is
    // destroyed, so a later application gets a fresh manager instead of a dangling pointer.
    static QPointer<QNetworkAccessManager> session;
    if (!session) {
        session = new QNetworkAccessManager(QCoreApplication::instance());
        session->setCookieJar(new OhneKekse(session));
        // Credentials are never carried to another origin by a redirect.
        session->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }
    return session;
}

// Throws keinKey when a connection that isn't direct has neither key nor device id; one of the two
// is enough. A direct connection may go without a key, and then no credential header is set. The
// device, backend and purpose headers are left out of direct requests.
HttpAnfrage GroqVerbindung::request(const QString& pfad, const QByteArray& methode) const {
    const QString geraet = konfig_.geraeteID.value_or(QString());
    if (!konfig_.direkt && konfig_.apiKey.isEmpty() && geraet.isEmpty())
        throw GroqFehler::keinKey();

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
    if (!konfig_.direkt) {
        if (!geraet.isEmpty()) a.setzeHeader("X-Device-Id", geraet.toUtf8());
        a.setzeHeader("X-Backend", konfig_.backend.toUtf8());
        if (konfig_.zweck && !konfig_.zweck->isEmpty())
            a.setzeHeader("X-Zweck", konfig_.zweck->toUtf8());
    }
    a.netz.setTransferTimeout(zeit_.anfrageMs);
    return a;
}

// zeit_.wiederholungen counts the repetitions after the first attempt: with 2, attempts run for n
// = 0, 1 and 2, and a failure at n = 2 is thrown. VokamiFehler::istWiederholbar decides for
// network codes and HTTP statuses alike; what it rejects is thrown at once.
QCoro::Task<QByteArray> GroqVerbindung::sende(HttpAnfrage anfrage, std::stop_token stop) const {
    for (int n = 0;; ++n) {
        if (stop.stop_requested()) throw Abbruch{};
        // Stays empty after a repeatable network failure. The pause has to come after the try
        // block, as co_await isn't allowed inside a catch handler.
        std::optional<Versuchsergebnis> ergebnis;
        try {
            ergebnis = co_await versuch(session_, anfrage, stop);
        } catch (const TransportFehler& f) {
            if (!VokamiFehler::istWiederholbar(f.code) || n >= zeit_.wiederholungen) {
                if (dynamic_cast<const KoerperAbgebrochen*>(&f))
                    throw GroqFehler::ungueltigeAntwort();
                throw;
            }
        }
        if (ergebnis) {
            if (!ergebnis->http) throw GroqFehler::ungueltigeAntwort();
            const int status = ergebnis->status;
            if (status >= 200 && status <= 299) co_return ergebnis->koerper;
            if (!VokamiFehler::istWiederholbar(status) || n >= zeit_.wiederholungen)
                throw GroqFehler::http(status, anfangAlsText(ergebnis->koerper));
        }
        if (!co_await NetzWarten::pause(*planer_, zeit_.pauseMs, stop)) throw Abbruch{};
    }
}

// Not repeated on failure. The stream object takes over the reply before the first wait, so a
// throw from here on still aborts and deletes it.
QCoro::Task<std::unique_ptr<SSEStrom>> GroqVerbindung::sendeZeilen(HttpAnfrage anfrage,
                                                                   std::stop_token stop) const {
    anfrage.netz.setTransferTimeout(zeit_.streamMs);
    auto* reply = starte(session_, anfrage);
    auto strom = std::make_unique<SSEStrom>(reply, stop, zeit_.streamMs);
    const int status = co_await strom->warteAufKopf();
    // A negative status means the reply finished without being HTTP, and is let through.
    if (status >= 0 && (status < 200 || status > 299))
        throw GroqFehler::http(status, QStringLiteral("stream"));
    co_return strom;
}

// Posts the query and returns the "text" field of the answer, or an empty string if it is missing
// or not a string. The headers are set here, not by request, so a missing key or device id doesn't
// throw.
QCoro::Task<QString> GroqVerbindung::websuche(QString query, std::stop_token stop) const {
    const QUrl& basis = konfig_.baseURL;
    if (!basis.isValid() || basis.isRelative() || basis.host().isEmpty())
        throw GroqFehler::ungueltigeAntwort();
    HttpAnfrage a;
    // The leading slash replaces the whole path of the base address: a base path of /api/v1
    // becomes /search on the same host.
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
    co_return text.isString() ? text.toString() : QString();
}
