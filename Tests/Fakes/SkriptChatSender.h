/*
 * Replaces a chat model with a queue of callables shared between test and sender. antworte and
 * wirf append to the queue; sende logs the request, then takes and calls the front entry. A test
 * can keep zustand() and read the requests after handing the sender away.
 */
#pragma once

#include "VokamiCore/Werkzeuge/ChatSender.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

// A chat model with scripted replies, in order; records every request (messages and tool
// specifications as sent). A reply may be an exception to throw. Past the script it
// answers {"content": ""}.
class SkriptChatSender final : public ChatSender {
public:
    struct Anfrage {
        QJsonArray nachrichten;
        QJsonArray werkzeuge;
    };
    struct Zustand {
        std::deque<std::function<QJsonObject()>> antworten;
        std::vector<Anfrage> anfragen;
    };

    explicit SkriptChatSender(std::shared_ptr<Zustand> z = std::make_shared<Zustand>())
        : z_(std::move(z)) {}

    std::shared_ptr<Zustand> zustand() const { return z_; }

    void antworte(QJsonObject nachricht) {
        z_->antworten.push_back([nachricht] { return nachricht; });
    }
    template <typename Fehler> void wirf(Fehler fehler) {
        // The throw happens when sende calls the entry, so the error reaches whoever awaits that
        // sende.
        z_->antworten.push_back([fehler]() -> QJsonObject { throw fehler; });
    }

    QCoro::Task<QJsonObject> sende(QJsonArray nachrichten, QJsonArray werkzeuge) override {
        z_->anfragen.push_back({nachrichten, werkzeuge});
        if (z_->antworten.empty()) co_return QJsonObject{{"content", ""}};
        // Taken off the queue before the call, so an entry that throws is used up as well.
        auto naechste = std::move(z_->antworten.front());
        z_->antworten.pop_front();
        co_return naechste();
    }

    // Reply helpers.
    static QJsonObject text(const QString& inhalt) {
        return {{"role", "assistant"}, {"content", inhalt}};
    }
    // The arguments go in as a string of compact JSON, not as a nested object: {"a": 1} becomes
    // the text {"a":1}.
    static QJsonObject aufruf(const QString& id, const QString& name, const QJsonObject& args) {
        return {{"id", id},
                {"type", "function"},
                {"function", QJsonObject{{"name", name},
                                         {"arguments", QString::fromUtf8(QJsonDocument(args).toJson(
                                                           QJsonDocument::Compact))}}}};
    }
    // Without inhalt the content is JSON null, for a turn that holds tool calls alone.
    static QJsonObject aufrufe(const QJsonArray& liste, const QJsonValue& inhalt = QJsonValue()) {
        return {{"role", "assistant"}, {"content", inhalt}, {"tool_calls", liste}};
    }

private:
    std::shared_ptr<Zustand> z_;
};
