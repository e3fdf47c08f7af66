#pragma once

#include "VokamiCore/Groq/SSEZeilenLeser.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>
#include <stop_token>

class QNetworkReply;

// The payloads of one streamed answer, read as they arrive. Dropping the stream (or the
// stop token) aborts the request.
class SSEStrom {
public:
    SSEStrom(QNetworkReply* reply, std::stop_token stop);
    ~SSEStrom();
    SSEStrom(const SSEStrom&) = delete;
    SSEStrom& operator=(const SSEStrom&) = delete;

    // Waits for the response head: the HTTP status, or -1 for an answer that is not HTTP.
    QCoro::Task<int> warteAufKopf();
    // The next payload; nothing at "[DONE]" or at the end of the body. Throws
    // TransportFehler when the transfer fails and Abbruch when the stop token fired.
    QCoro::Task<std::optional<QString>> naechste();

private:
    void pruefeFehler() const;

    QPointer<QNetworkReply> reply_;
    std::stop_token stop_;
    std::optional<std::stop_callback<std::function<void()>>> wecker_;
    SSEZeilenLeser leser_;
    bool abgebrochen_ = false;
};
