/*
 * Keeps one WebSocket and runs dictations over it one after another. starte() picks the route,
 * reuses or opens the socket and begins a numbered run; sende() queues audio onto the main thread;
 * incoming frames pass through empfange() into the transcript and on to the callbacks. aufloesen()
 * settles a run at most once, be it by a final, an error, a lost connection, an abort or the
 * deadline, and so releases beende(). Audio, callbacks and timers left over from earlier are not
 * cancelled: they compare their run number, socket or ping generation with the current one and do
 * nothing when it differs.
 */
#include "VokamiCore/Dienste/EUStreamClient.h"

#include "VokamiCore/Dienste/DeepgramProtokoll.h"
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Netz/Adressen.h"
#include "VokamiCore/Netz/StreamSocket.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

using namespace std::chrono_literals;

namespace {
constexpr int pingAbstandMs = 5000;
constexpr int finalFristMs = 6000;
constexpr int handshakeFristMs = 60000;

bool aufHauptfaden() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}
} // namespace

EUStreamClient::Quellen EUStreamClient::Quellen::standard() {
    Quellen q;
    q.proxyURL = [] { return Einstellungen::standard().lies(Einst::proxyURL); };
    // Looks the provider up at each call, so one that is installed or replaced after standard()
    // still counts.
    q.token = [] {
        return GroqKonfiguration::tokenQuelle ? GroqKonfiguration::tokenQuelle() : std::nullopt;
    };
    q.geraeteID = [] {
        return GroqKonfiguration::geraeteIDQuelle ? GroqKonfiguration::geraeteIDQuelle()
                                                  : std::nullopt;
    };
    q.deepgramKey = [] {
        return SchluesselTresor::lade(QString::fromLatin1(SchluesselTresor::deepgramKonto));
    };
    q.deepgramBasis = DeepgramProtokoll::standardBasis();
    return q;
}

EUStreamClient::EUStreamClient(Quellen quellen, Planer* planer, QObject* parent)
    : QObject(parent)
    , quellen_(std::move(quellen))
    , planer_(planer ? planer : &standardPlaner()) {
    if (quellen_.deepgramBasis.isEmpty())
        quellen_.deepgramBasis = DeepgramProtokoll::standardBasis();
}

EUStreamClient::~EUStreamClient() {
    // A waiting beende() gets nothing rather than waiting forever.
    ergebnis_.erfuelle(std::nullopt);
    if (task_) task_->verwirf();
}

std::optional<QUrl> EUStreamClient::streamURL(const QString& proxyURL) {
    const QString text = proxyURL.isEmpty() ? GroqKonfiguration::proxyBasis().toString() : proxyURL;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    // The account token must not travel in clear to another machine.
    if (Adressen::istKlartextNachAussen(url)) return std::nullopt;
    url.setScheme(url.scheme() == QLatin1String("http") ? QStringLiteral("ws")
                                                        : QStringLiteral("wss"));
    url.setPath(QStringLiteral("/eu/stream"));
    url.setQuery(QString());
    if (!url.isValid()) return std::nullopt;
    return url;
}

bool EUStreamClient::vorverbinde(const QString& vokabular, const QString& sprache, bool schnell) {
    Q_ASSERT(aufHauptfaden());
    // A running run keeps the socket it started on.
    if (diktatAktiv_) return true;
    const Ziel z = ziel(vokabular, sprache, schnell);
    if (!z.adresse) return false;
    logge(verbindeMit(z), vokabular, sprache, schnell);
    return true;
}

bool EUStreamClient::starte(const QString& vokabular, const QString& sprache, bool schnell) {
    Q_ASSERT(aufHauptfaden());
    // Raised before anything else, so audio, callbacks and deadlines still pending for the
    // previous run no longer match.
    ++lauf_;
    deltaAusstehend_ = segmentAusstehend_ = false;
    // The audio thread reads this atomic copy; lauf_ itself belongs to the main thread.
    laufFuerAudio_.store(lauf_);
    transkript_.leere();
    finalErhalten_ = beendet_ = sendeFehlerGeloggt_ = endeGesendet_ = false;
    letztesFinal_.reset();
    diktatAktiv_ = true;
    // A waiter of an earlier run must never get this run's transcript.
    ergebnis_.erfuelle(std::nullopt);
    ergebnis_ = Zusage<std::optional<QString>>();

    const Ziel z = ziel(vokabular, sprache, schnell);
    // The run is settled at once here, so a beende() that follows returns nothing without waiting
    // for the deadline.
    if (!z.adresse) {
        diktatAktiv_ = false;
        aufloesen(std::nullopt);
        return false;
    }
    const bool warm = verbindeMit(z);
    // The backend address carries no settings, so each run announces them in its first frame, on a
    // warm socket too. In direct mode they are already in the query.
    if (!z.direkt) {
        const QJsonObject start{
            {"vokabular", vokabular}, {"sprache", sprache}, {"schnell", schnell}};
        task_->sendeText(QJsonDocument(start).toJson(QJsonDocument::Compact));
    }
    logge(warm, vokabular, sprache, schnell);
    return true;
}

EUStreamClient::Ziel EUStreamClient::ziel(const QString& vokabular, const QString& sprache,
                                          bool schnell) const {
    Ziel z;
    // The key is only looked up for fast recognition. Without one the run falls back to the
    // backend route, which learns of the wish for speed through the start frame.
    z.key =
        schnell && quellen_.deepgramKey ? quellen_.deepgramKey().value_or(QString()) : QString();
    z.direkt = !z.key.isEmpty();
    z.adresse = z.direkt ? DeepgramProtokoll::adresse(quellen_.deepgramBasis, vokabular, sprache)
                         : streamURL(quellen_.proxyURL ? quellen_.proxyURL() : QString());
    return z;
}

bool EUStreamClient::verbindeMit(const Ziel& z) {
    if (verbunden_ && task_ && direktModus_ == z.direkt && adresse_ == *z.adresse) return true;
    // Opened for other settings (a language or vocabulary in the query, another host or
    // mode): the run must not inherit them.
    verwerfeSocket();
    // Must be set before oeffne(), which chooses the authorization header by it.
    direktModus_ = z.direkt;
    oeffne(*z.adresse, z.key);
    return false;
}

void EUStreamClient::logge(bool warm, const QString& vokabular, const QString& sprache,
                           bool schnell) {
    const QString route = direktModus_
                              ? QStringLiteral("Deepgram-DIREKT")
                              : (schnell ? QStringLiteral("Deepgram") : QStringLiteral("Voxtral"));
    // Direct mode: the language the connection was opened with, not the one asked for.
    const QString traegt = direktModus_ ? DeepgramProtokoll::sprache(adresse_)
                                        : (sprache.isEmpty() ? QStringLiteral("de") : sprache);
    // The vocabulary itself stays out of the log; only whether there is one is noted.
    log().schreibe(QStringLiteral("🇪🇺 EU-Stream ") +
                   (warm ? QStringLiteral("warm weiterverwendet") : QString::fromUtf8("geöffnet")) +
                   QStringLiteral(" (") + route + QStringLiteral(", Vokabular ") +
                   (vokabular.isEmpty() ? QString::fromUtf8("—") : QStringLiteral("gesetzt")) +
                   QStringLiteral(", Sprache ") + traegt + QLatin1Char(')'));
}

void EUStreamClient::oeffne(const QUrl& url, const QString& deepgramKey) {
    QNetworkRequest anfrage(url);
    if (direktModus_) {
        anfrage.setRawHeader("Authorization", "Token " + deepgramKey.toUtf8());
    } else {
        const QString token = quellen_.token ? quellen_.token().value_or(QString()) : QString();
        if (!token.isEmpty()) anfrage.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        const QString geraet =
            quellen_.geraeteID ? quellen_.geraeteID().value_or(QString()) : QString();
        anfrage.setRawHeader("X-Device-Id", geraet.toUtf8());
    }
    auto* socket = new StreamSocket(anfrage, this);
    task_ = socket;
    adresse_ = url;
    // The allowance for unasked text counts per socket, so a new one starts from zero.
    ungefragtBytes_ = 0;
    // Set right away, not when the handshake completes: it says that the client holds a socket it
    // has not given up. The deadline planned below takes it back if the handshake never finishes.
    verbunden_ = true;
    // The callbacks below can outlive the socket; the guarded pointer then reads as null instead
    // of dangling.
    QPointer<StreamSocket> s(socket);
    connect(socket, &StreamSocket::textEmpfangen, this,
            [this, s](const QByteArray& utf8) { empfange(s, utf8); });
    connect(socket, &StreamSocket::verloren, this, [this, s](const QString& grund) {
        // A socket this client already let go must not touch the current one.
        if (s && s == task_) verbindungVerloren(grund);
    });
    // This timer is not cancelled when the connection succeeds or the socket is replaced, so it
    // checks both before it acts.
    planer_->plane(handshakeFristMs, this, [this, s] {
        if (s && s == task_ && !s->offen())
            verbindungVerloren(QStringLiteral("Zeitüberschreitung beim Verbinden"));
    });
    startePing(s);
}

void EUStreamClient::sende(const QByteArray& chunk) {
    // Read on the calling thread when the chunk is handed over. A chunk of run 3 that is delivered
    // after starte() has begun run 4 still carries 3 and is dropped in sendeAudio().
    const qint64 lauf = laufFuerAudio_.load();
    QMetaObject::invokeMethod(
        this, [this, chunk, lauf] { sendeAudio(chunk, lauf); }, Qt::QueuedConnection);
}

void EUStreamClient::sendeAudio(const QByteArray& chunk, qint64 lauf) {
    if (lauf != lauf_ || !task_) return;
    // A dead socket fails for chunk after chunk; only the first failure of a run is logged, and
    // starte() resets the flag.
    if (task_->sendeBinaer(chunk) || sendeFehlerGeloggt_) return;
    sendeFehlerGeloggt_ = true;
    log().schreibe(QString::fromUtf8(
        "EU-Stream send-Fehler (Socket tot) — Audio wird lokal für Batch-STT gepuffert"));
}

void EUStreamClient::endeSignalisieren() {
    Q_ASSERT(aufHauptfaden());
    if (endeGesendet_) return;
    // Set even when there is no socket, so later calls do nothing. empfange() also passes the flag
    // on when it reads Deepgram frames, which are then judged knowing that the end was asked for.
    endeGesendet_ = true;
    if (!task_) return;
    // Queued behind the audio chunks that are already on their way.
    QPointer<StreamSocket> s = task_;
    // Marker and socket are fixed now, because verwerfeSocket() may clear task_ before the queued
    // call runs; the marker still goes to the socket of this run.
    const QByteArray rahmen =
        direktModus_ ? DeepgramProtokoll::finalizeRahmen() : QByteArrayLiteral("END");
    QMetaObject::invokeMethod(
        this,
        [s, rahmen] {
            if (s) s->sendeText(rahmen);
        },
        Qt::QueuedConnection);
}

QCoro::Task<std::optional<QString>> EUStreamClient::beende() {
    endeSignalisieren();
    // Held as a local, because starte() replaces the member and may do so while this coroutine is
    // suspended.
    const Zusage<std::optional<QString>> ergebnis = ergebnis_;
    // If the run is already settled, by an early final or a lost connection, no deadline is needed
    // and the wait below finds its result ready.
    if (!beendet_) {
        const qint64 meinLauf = lauf_;
        planer_->plane(finalFristMs, this, [this, meinLauf] {
            // The timer may fire after this run was settled or in the middle of the next one; in
            // both cases it must leave the socket alone.
            if (lauf_ != meinLauf || beendet_) return;
            aufloesen(finalErhalten_ ? std::optional<QString>(transkript_.voll()) : std::nullopt);
            // A final that comes later must not reach the next run on this socket.
            verwerfeSocket();
        });
    }
    // The planned check or the client's end decides; the deadline is only a backstop.
    const auto wert = co_await ergebnis.warte(std::chrono::milliseconds(finalFristMs) + 60s);
    // Two layers of optional: the outer one is empty when the 66 s backstop ran out, the inner one
    // when the run ended without a final. Both come out as nothing.
    co_return wert.value_or(std::nullopt);
}

void EUStreamClient::brichAb() {
    Q_ASSERT(aufHauptfaden());
    if (verbunden_ && diktatAktiv_) endeSignalisieren();
    diktatAktiv_ = false;
    // Must be read before aufloesen(), which sets beendet_. A run that already had its result
    // keeps its socket warm for the next one.
    const bool offen = !beendet_;
    aufloesen(std::nullopt);
    // Its final may still come; the next run gets a fresh socket so it never sees it.
    if (offen) verwerfeSocket();
}

void EUStreamClient::empfange(StreamSocket* socket, const QByteArray& utf8) {
    // Frames of a socket that was let go can still arrive while its close is queued; they must not
    // end up in the current transcript.
    if (!socket || socket != task_) return;
    // Only a dictation collects a transcript: between runs, and on a socket opened ahead of
    // one, text frames would only pile up.
    const bool sammeln = diktatAktiv_;
    // A peer that keeps talking while nobody listens would keep the main thread busy for as
    // long as the socket stays open: past the transcript's cap it is let go (a dictation
    // opens a new one).
    if (!sammeln) {
        ungefragtBytes_ += utf8.size();
        if (ungefragtBytes_ > StreamTranskript::maxBytes) {
            verbindungVerloren(QStringLiteral("mehr als %1 KiB Text ohne Diktat")
                                   .arg(StreamTranskript::maxBytes / 1024));
            return;
        }
    }
    const auto w = direktModus_ ? transkript_.deepgramRahmen(utf8, endeGesendet_, sammeln)
                                : transkript_.backendRahmen(utf8, sammeln);
    if (w.zuLang) {
        verbindungVerloren(
            QStringLiteral("Transkript größer als %1 KiB").arg(StreamTranskript::maxBytes / 1024));
        return;
    }
    // Updates are only noted here; the callbacks run later, so a burst of frames is read in before
    // the display is touched.
    if (w.delta || w.segment) meldeSpaeter(w.delta, w.segment);
    // What the run has shown reaches the callbacks before its end does.
    if (w.final || w.fehler) liefereAusstehend();
    // The socket stays open after a final, ready for the next run. aufloesen() ends the dictation,
    // so whatever text still follows counts as unasked.
    if (w.final) {
        log().schreibe((direktModus_ ? QStringLiteral("🏁 Deepgram-DIREKT final (%1 Z.)")
                                     : QStringLiteral("🏁 EU-Stream final empfangen (%1 Z.)"))
                           .arg(w.finalText.size()));
        finalErhalten_ = true;
        letztesFinal_ = w.finalText;
        aufloesen(w.finalText);
    }
    if (w.fehler) {
        log().schreibe(QStringLiteral("EU-Stream Server-Fehler: ") +
                       QString::fromUtf8(utf8).left(200));
        aufloesen(std::nullopt);
    }
}

void EUStreamClient::meldeSpaeter(bool delta, bool segment) {
    // Must be read before the flags are merged: a flag that is already set means a call is in the
    // queue and will pick up this update too. Three deltas in one turn lead to a single onDelta.
    const bool geplant = deltaAusstehend_ || segmentAusstehend_;
    deltaAusstehend_ = deltaAusstehend_ || delta;
    segmentAusstehend_ = segmentAusstehend_ || segment;
    if (geplant) return;
    // A flood of frames costs one look at the whole transcript per turn, not one per frame.
    const qint64 lauf = lauf_;
    QMetaObject::invokeMethod(
        this,
        [this, lauf] {
            if (lauf == lauf_) liefereAusstehend();
        },
        Qt::QueuedConnection);
}

void EUStreamClient::liefereAusstehend() {
    // The flags are cleared before the callbacks run, so an update noted meanwhile plans a new
    // call. If a final has already delivered everything, the queued call finds both flags false
    // and does nothing.
    const bool delta = std::exchange(deltaAusstehend_, false);
    const bool segment = std::exchange(segmentAusstehend_, false);
    // Settled runs show nothing more, which is why empfange() calls this before aufloesen(); the
    // other way round the last update would be lost.
    if (beendet_) return;
    if (delta && onDelta) onDelta(transkript_.voll());
    if (segment && onSegment) onSegment(transkript_.voll());
}

void EUStreamClient::aufloesen(std::optional<QString> text) {
    // The first outcome wins. A final after the deadline, or a lost connection after the final,
    // changes nothing.
    if (beendet_) return;
    beendet_ = true;
    diktatAktiv_ = false;
    ergebnis_.erfuelle(std::move(text));
}

// Gives the socket up at once, without the queued close of verwerfeSocket(), and ends a run that
// is still open with no transcript. After a settled run only the socket goes.
void EUStreamClient::verbindungVerloren(const QString& grund) {
    log().schreibe(QStringLiteral("EU-Stream geschlossen: ") + grund);
    verbunden_ = false;
    ++pingGeneration_;
    if (task_) task_->verwirf();
    task_ = nullptr;
    aufloesen(std::nullopt);
}

void EUStreamClient::verwerfeSocket() {
    verbunden_ = false;
    // Ends the ping chain of this socket: its next tick finds a newer generation and plans no
    // further one.
    ++pingGeneration_;
    if (!task_) return;
    QPointer<StreamSocket> s = task_;
    // Cleared now although the close is only queued, so a new socket can take its place
    // immediately and late signals of the old one no longer match.
    task_ = nullptr;
    // After the end marker that may still be queued.
    QMetaObject::invokeMethod(
        this,
        [s] {
            if (s) s->schliesse();
        },
        Qt::QueuedConnection);
}

void EUStreamClient::startePing(QPointer<StreamSocket> socket) {
    // Starting a chain outdates the one before, so at most one keeps going.
    const quint64 generation = ++pingGeneration_;
    planer_->plane(pingAbstandMs, this,
                   [this, generation, socket] { pingTakt(generation, socket); });
}

void EUStreamClient::pingTakt(quint64 generation, QPointer<StreamSocket> socket) {
    if (generation != pingGeneration_) return;
    // Deepgram takes its keep-alive as a JSON text frame, the backend gets a WebSocket ping. Both
    // also run between dictations, to keep a warm socket usable.
    if (verbunden_ && socket && socket == task_) {
        if (direktModus_)
            socket->sendeText(DeepgramProtokoll::keepAliveRahmen());
        else
            socket->ping();
    }
    // Each tick plans the next one, so the chain runs until the generation changes.
    planer_->plane(pingAbstandMs, this,
                   [this, generation, socket] { pingTakt(generation, socket); });
}
