#pragma once

#include "VokamiCore/Netz/AntwortWaechter.h"
#include "VokamiCore/Netz/SSEZeilenLeser.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>
#include <stop_token>

class QNetworkReply;

// The payloads of one streamed answer, read as they arrive. Dropping the stream (or the
// stop token) aborts the request; a complete one gets a moment to end its body, so that its
// connection stays open for the next request. A stream counts as complete only when its end marker
// arrived ("[DONE]" or the Messages API's "message_stop") or a choice reported a finish
// reason: a body that ends before that is an invalid answer, never a shorter whole one. The
// stream gives the door's log line its verdict: complete, cut, or cancelled.
class SSEStrom {
public:
    // The most a streamed body may hold in all.
    static constexpr qint64 maxKoerperBytes = 16 * 1024 * 1024;

    // A reply of the HTTP door and its guard, which keeps the deadline.
    SSEStrom(QNetworkReply* reply, AntwortWaechter* waechter, std::stop_token stop);
    ~SSEStrom();
    SSEStrom(const SSEStrom&) = delete;
    SSEStrom& operator=(const SSEStrom&) = delete;

    // Waits for the response head: the HTTP status, or -1 for an answer that is not HTTP.
    QCoro::Task<int> warteAufKopf();
    // The next payload; nothing once the stream is complete. Throws TransportFehler when
    // the transfer fails or time runs out, DienstFehler::ungueltigeAntwort when the body
    // breaks off, ends incomplete or outgrows its caps, and Abbruch when the stop token
    // fired.
    QCoro::Task<std::optional<QString>> naechste();

    // True for a payload that ends its stream: a finish reason or "message_stop".
    static bool meldetEnde(const QString& nutzlast);

private:
    void pruefeFehler();
    void urteile(AntwortWaechter::Urteil urteil);
    [[noreturn]] void verwirfUngueltig();

    QPointer<QNetworkReply> reply_;
    QPointer<AntwortWaechter> waechter_;
    std::stop_token stop_;
    std::optional<std::stop_callback<std::function<void()>>> wecker_;
    SSEZeilenLeser leser_;
    qint64 gelesen_ = 0;
    bool endeGemeldet_ = false;
    bool vollstaendig_ = false;
    bool abgebrochen_ = false;
};
