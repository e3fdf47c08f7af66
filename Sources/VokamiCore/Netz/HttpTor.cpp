#include "VokamiCore/Netz/HttpTor.h"

#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Netz/AnfrageKoerper.h"
#include "VokamiCore/Netz/AntwortWaechter.h"
#include "VokamiCore/Netz/NetzWarten.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

// Requests of the program neither store nor send cookies.
class OhneKekse final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Ends a reply that is still running and lets the event loop delete it.
struct ReplyLoescher {
    void operator()(QPointer<QNetworkReply>* r) const {
        if (*r) {
            if (!(*r)->isFinished()) (*r)->abort();
            (*r)->deleteLater();
        }
        delete r;
    }
};
using ReplyHalter = std::unique_ptr<QPointer<QNetworkReply>, ReplyLoescher>;

// "METHOD host:port/path": no user, query or fragment ever reaches the log.
QString beschreibung(const HttpAnfrage& a) {
    const QUrl url = a.url();
    QString ziel = url.host();
    if (url.port() >= 0) ziel += QLatin1Char(':') + QString::number(url.port());
    return QString::fromLatin1(a.methode) + QLatin1Char(' ') + ziel + url.path();
}

// Tests of the whole program shorten every deadline with this; it never lengthens one.
int hoechstfristMs() {
    static const int ms = [] {
        bool ok = false;
        const int wert = qEnvironmentVariableIntValue("VOKAMI_NETZ_HOECHSTFRIST_MS", &ok);
        return ok && wert > 0 ? wert : 0;
    }();
    return ms;
}

int gekappt(int ms) {
    const int hoechstens = hoechstfristMs();
    if (hoechstens <= 0) return ms;
    return ms > 0 ? std::min(ms, hoechstens) : hoechstens;
}

HttpTor::Grenzen wirksam(HttpTor::Grenzen g) {
    g.fristMs = gekappt(g.fristMs);
    if (g.ruheMs > 0) g.ruheMs = gekappt(g.ruheMs);
    return g;
}

AntwortWaechter::Grenzen waechterGrenzen(const HttpTor::Grenzen& g) {
    return {g.fristMs, g.maxBytes, g.maxFehlerBytes, g.nurAuffaelligesLoggen};
}

// Every request carries a body of the door's, a plain GET an empty one: Qt would otherwise
// send a GET again on its own, on any connection and more than once, and would end a chunked
// body cut by the peer's close without an error (it treats that close as a reason to send
// again, which the body refuses). The guard decides whether a second send may go out.
HttpTor::Offen starte(QNetworkAccessManager* session, const HttpAnfrage& a,
                      const HttpTor::Grenzen& g, AntwortWaechter::Koerper umgang,
                      QIODevice* ziel = nullptr) {
    QNetworkRequest netz = a.netz;
    const int ruhe = g.ruheMs > 0 ? g.ruheMs : g.fristMs;
    if (ruhe > 0) netz.setTransferTimeout(ruhe);
    // Other schemes (data:) know only a plain GET, and neither pool nor chunk.
    const QString schema = netz.url().scheme().toLower();
    if (a.methode == "GET" && a.koerper.isEmpty() && schema != QLatin1String("http") &&
        schema != QLatin1String("https")) {
        QNetworkReply* reply = session->get(netz);
        return {reply,
                new AntwortWaechter(reply, waechterGrenzen(g), umgang, beschreibung(a), ziel)};
    }
    auto* koerper = new AnfrageKoerper(a.koerper);
    QNetworkReply* reply = session->sendCustomRequest(netz, a.methode, koerper);
    koerper->setParent(reply);
    auto* waechter = new AntwortWaechter(reply, waechterGrenzen(g), umgang, beschreibung(a), ziel);
    if (a.koerper.isEmpty()) waechter->ohneKoerper();
    koerper->darfErneutSenden = [w = QPointer(waechter)] {
        return w && w->erlaubeErneutesSenden();
    };
    return {reply, waechter};
}

// The door's second send of a request, within what is left of its deadline; its line says
// it was sent again and why.
HttpTor::Offen sendeNochmal(QNetworkAccessManager* session, const HttpAnfrage& a,
                            const HttpTor::Grenzen& g, const QElapsedTimer& uhr,
                            AntwortWaechter::Koerper umgang, AntwortWaechter::Grund grund,
                            QIODevice* ziel = nullptr) {
    HttpTor::Grenzen rest = g;
    if (rest.fristMs > 0) rest.fristMs = std::max(1, g.fristMs - int(uhr.elapsed()));
    HttpAnfrage nochmal = a;
    // After a GOAWAY Qt's connection still takes new requests while its other streams run, and
    // never sends them. Qt keys its connections by address and verification name: the host
    // named as that name (which is what the check uses anyway) gives the second send a key, and
    // so a connection, of its own, and that connection closes once its requests are done, so
    // that the next such send opens a fresh one too.
    if (grund == AntwortWaechter::Grund::nichtVerarbeitet &&
        nochmal.netz.peerVerifyName().isEmpty()) {
        nochmal.netz.setPeerVerifyName(nochmal.url().host());
        nochmal.netz.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);
    }
    HttpTor::Offen offen = starte(session, nochmal, rest, umgang, ziel);
    offen.waechter->istErneuterVersand(grund, uhr.elapsed());
    return offen;
}

TransportFehler zeitUeberschritten() {
    return TransportFehler(QNetworkReply::TimeoutError, QStringLiteral("Zeitüberschreitung"));
}

// sende() and speichere(): `ziel` set writes a success body there instead of keeping it.
QCoro::Task<HttpTor::Antwort> laufe(HttpAnfrage anfrage, HttpTor::Grenzen grenzen,
                                    std::stop_token stop, QNetworkAccessManager* session,
                                    QObject* besitzer, QIODevice* ziel) {
    using HttpTor::Antwort;
    if (stop.stop_requested()) throw Abbruch{};
    grenzen = wirksam(grenzen);
    if (!session) session = HttpTor::geteilteSession();
    const auto umgang =
        ziel ? AntwortWaechter::Koerper::schreiben : AntwortWaechter::Koerper::sammeln;
    QElapsedTimer uhr;
    uhr.start();
    HttpTor::Offen offen = starte(session, anfrage, grenzen, umgang, ziel);
    offen.waechter->torSendetErneut();
    ReplyHalter reply(new QPointer<QNetworkReply>(offen.reply));
    QPointer<AntwortWaechter> waechter(offen.waechter);
    std::stop_callback wecker(stop, [&waechter] {
        if (waechter) waechter->brichAb();
    });
    const auto bewache = [besitzer](AntwortWaechter* w) {
        if (besitzer) QObject::connect(besitzer, &QObject::destroyed, w, [w] { w->brichAb(); });
    };
    bewache(waechter);
    co_await NetzWarten::ende(offen.reply);
    // Nothing of an answer came and the peer cannot have acted on the request: the door
    // sends it once more, on a new connection, within what is left of the deadline. Not after
    // the caller cancelled: the guard knows that too.
    const AntwortWaechter::Grund grund =
        *reply && waechter ? waechter->erneutSendbar() : AntwortWaechter::Grund::keiner;
    if (*reply && waechter) waechter->weiter(grund != AntwortWaechter::Grund::keiner);
    if (grund != AntwortWaechter::Grund::keiner) {
        offen = sendeNochmal(session, anfrage, grenzen, uhr, umgang, grund, ziel);
        reply.reset(new QPointer<QNetworkReply>(offen.reply));
        waechter = offen.waechter;
        bewache(waechter);
        co_await NetzWarten::ende(offen.reply);
    }
    // Deleted unfinished: its network manager went away, the program is ending.
    if (!*reply || !waechter || waechter->gestoppt()) throw Abbruch{};
    QNetworkReply& antwort = **reply;
    Antwort a;
    a.koerper = waechter->nimmKoerper(); // also what the reply still holds
    if (waechter->fristAbgelaufen()) throw zeitUeberschritten();
    const QVariant status = antwort.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The door aborted the transfer itself: not the silence limit.
    if (!waechter->schreibfehler().isEmpty()) {
        a.status = std::max(status.toInt(), 0);
        a.rest = Antwort::Rest::nichtGeschrieben;
        a.schreibfehler = waechter->schreibfehler();
        co_return a;
    }
    if (waechter->zuGross()) {
        a.status = std::max(status.toInt(), 0);
        a.rest = Antwort::Rest::zuGross;
        co_return a;
    }
    const QNetworkReply::NetworkError fehler = antwort.error();
    // Nobody else aborts: a cancellation is Qt's silence limit.
    if (fehler == QNetworkReply::OperationCanceledError || fehler == QNetworkReply::TimeoutError)
        throw zeitUeberschritten();
    if (!status.isValid() || status.toInt() <= 0) {
        // Qt wanted to send again and the door said no (the request was written whole, went
        // out on a fresh connection, or had been sent again already), or an HTTP/2 server
        // stopped taking streams and the second send met the same.
        if (fehler == QNetworkReply::ContentReSendError)
            throw TransportFehler(QNetworkReply::RemoteHostClosedError,
                                  QStringLiteral("Verbindung ohne Antwort geschlossen"));
        if (fehler != QNetworkReply::NoError) throw TransportFehler(fehler, antwort.errorString());
        co_return a; // an answer that was not HTTP
    }
    a.status = status.toInt();
    if (waechter->abgebrochen()) a.rest = Antwort::Rest::abgebrochen;
    co_return a;
}

} // namespace

namespace HttpTor {

QNetworkAccessManager* geteilteSession() {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    static QPointer<QNetworkAccessManager> session;
    if (!session) {
        session = new QNetworkAccessManager(QCoreApplication::instance());
        // Gone while the application still exists: as one of its children it would go only
        // after the application had stopped delivering events, and its network thread,
        // still handling a reply's data then, would deliver into the void.
        qAddPostRoutine([] { delete session.data(); });
        session->setCookieJar(new OhneKekse(session));
        // Credentials are never carried to another origin by a redirect.
        session->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }
    return session;
}

QCoro::Task<Antwort> sende(HttpAnfrage anfrage, Grenzen grenzen, std::stop_token stop,
                           QNetworkAccessManager* session, QObject* besitzer) {
    return laufe(std::move(anfrage), grenzen, std::move(stop), session, besitzer, nullptr);
}

QCoro::Task<Antwort> speichere(HttpAnfrage anfrage, Grenzen grenzen, QIODevice& ziel,
                               std::stop_token stop, QNetworkAccessManager* session) {
    return laufe(std::move(anfrage), grenzen, std::move(stop), session, nullptr, &ziel);
}

QCoro::Task<Offen> oeffne(HttpAnfrage anfrage, Grenzen grenzen, std::stop_token stop,
                          QNetworkAccessManager* session) {
    grenzen = wirksam(grenzen);
    if (!session) session = geteilteSession();
    QElapsedTimer uhr;
    uhr.start();
    Offen offen = starte(session, anfrage, grenzen, AntwortWaechter::Koerper::lassen);
    QPointer<QNetworkReply> reply(offen.reply);
    QPointer<AntwortWaechter> waechter(offen.waechter);
    // A cancellation between the reply's end and the door's word stops the second send too.
    waechter->torSendetErneut();
    std::stop_callback wecker(stop, [&waechter] {
        if (waechter) waechter->brichAb();
    });
    // The head or the end; bytes without a head only from other schemes (data:).
    const auto offenOhneKopf = [&reply] {
        return reply && !reply->isFinished() && reply->bytesAvailable() == 0 &&
               !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    };
    while (offenOhneKopf())
        co_await NetzWarten::regung(reply);
    const AntwortWaechter::Grund grund =
        reply && waechter ? waechter->erneutSendbar() : AntwortWaechter::Grund::keiner;
    if (grund != AntwortWaechter::Grund::keiner) {
        waechter->weiter(true);
        reply->deleteLater();
        offen =
            sendeNochmal(session, anfrage, grenzen, uhr, AntwortWaechter::Koerper::lassen, grund);
        reply = offen.reply;
        waechter = offen.waechter;
        while (offenOhneKopf())
            co_await NetzWarten::regung(reply);
    }
    // From here the reader ends the reply.
    if (waechter) waechter->torSendetErneut(false);
    co_return {reply, waechter};
}

void feuere(const HttpAnfrage& anfrage, Grenzen grenzen, QNetworkAccessManager* session) {
    grenzen = wirksam(grenzen);
    if (!session) session = geteilteSession();
    QNetworkReply* reply =
        starte(session, anfrage, grenzen, AntwortWaechter::Koerper::verwerfen).reply;
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void brichAlleAb() {
    if (!QCoreApplication::instance()) return;
    const auto replies = geteilteSession()->findChildren<QNetworkReply*>();
    for (QNetworkReply* r : replies) {
        if (r->isFinished()) continue;
        // Through the guard: its waiter then ends quietly, as cancelled.
        if (auto* waechter = r->findChild<AntwortWaechter*>(QString(), Qt::FindDirectChildrenOnly))
            waechter->brichAb();
        else
            r->abort();
    }
}

} // namespace HttpTor
