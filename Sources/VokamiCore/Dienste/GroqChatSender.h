#pragma once

#include "VokamiCore/Dienste/GroqVerbindung.h"
#include "VokamiCore/Werkzeuge/ChatSender.h"

#include <QString>

#include <functional>
#include <stop_token>

// The agent's chat sender: the whole conversation and the tool specifications as one
// chat-completions request, the assistant's message (with its tool calls) back. Without
// beiDelta the reply comes in one piece; with it the request is streamed, the visible
// text and the "text" argument of an answer tool are handed out while they arrive, and
// beiNeueNachricht marks the start of each request. Main thread only; the callbacks run
// on it, in order, never after sende has returned.
class GroqChatSender : public ChatSender {
public:
    GroqChatSender(GroqVerbindung verbindung, QString modell, double temperatur,
                   std::function<void()> beiNeueNachricht = {},
                   std::function<void(const QString&)> beiDelta = {}, std::stop_token stop = {});

    // Throws what the connection throws; an answer that cannot be read is {"content": ""}.
    QCoro::Task<QJsonObject> sende(QJsonArray nachrichten, QJsonArray werkzeuge) override;

    // The message of a plain answer: the server's first message with its content freed of
    // reasoning, or {"content": ""} when there is none.
    static QJsonObject nachrichtAusAntwort(const QByteArray& antwort);

private:
    QCoro::Task<QJsonObject> sendeGestreamt(HttpAnfrage anfrage);

    GroqVerbindung verbindung_;
    QString modell_;
    double temperatur_;
    std::function<void()> beiNeueNachricht_;
    std::function<void(const QString&)> beiDelta_;
    std::stop_token stop_;
};
