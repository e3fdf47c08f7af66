#pragma once

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>

// How the agent reaches a chat model: one step of the conversation with the tools it may
// call. Returns the assistant message ("role", "content", and "tool_calls" when the model
// calls tools); throws what the transport throws.
class ChatSender {
public:
    virtual ~ChatSender() = default;
    virtual QCoro::Task<QJsonObject> sende(QJsonArray nachrichten, QJsonArray werkzeuge) = 0;
};
