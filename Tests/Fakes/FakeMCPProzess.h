/*
 * Simulates a server process that exchanges JSON lines with a connection. Writes are recorded and
 * handed to the test's handler synchronously, while output and process exit travel back through
 * the Qt event loop, so a QCoreApplication must exist and its events must be processed. The server
 * record and the process object refer to each other, and the process clears its side when
 * destroyed.
 */
#pragma once

#include "VokamiCore/MCP/MCPProzess.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <functional>
#include <memory>

class FakeMCPProzess;

// What the test sees of one fake server process; outlives the process object, which the
// connection owns. Output reaches the connection through the event loop, as a pipe's would.
struct FakeMCPServer {
    QString befehl;
    bool startScheitert = false;
    bool gestartet = false;
    int beendeAufrufe = 0;
    bool zerstoert = false;
    QList<QJsonObject> empfangen; // every line the connection wrote, parsed
    QList<QByteArray> zeilen;     // the same lines as written
    // Answers what the connection writes; none: the server stays silent.
    std::function<void(const QJsonObject&, FakeMCPServer&)> beiNachricht;
    // Set only while the process object exists; queued deliveries check it before use.
    FakeMCPProzess* prozess = nullptr;

    void sendeRoh(const QByteArray& bytes);
    void sende(const QJsonObject& objekt) {
        sendeRoh(QJsonDocument(objekt).toJson(QJsonDocument::Compact) + '\n');
    }
    void antworte(const QJsonObject& anfrage, const QJsonObject& ergebnis) {
        // The request's id is copied back so that the caller can match the reply to its call.
        sende(QJsonObject{{"jsonrpc", "2.0"}, {"id", anfrage.value("id")}, {"result", ergebnis}});
    }
    void stirbt(); // the process exits on its own
    QStringList methoden() const {
        QStringList m;
        for (const auto& o : empfangen)
            m.append(o.value("method").toString());
        return m;
    }
};

class FakeMCPProzess final : public MCPProzess {
public:
    explicit FakeMCPProzess(std::shared_ptr<FakeMCPServer> server)
        : server_(std::move(server)) {
        server_->prozess = this;
    }
    ~FakeMCPProzess() override {
        server_->prozess = nullptr;
        server_->zerstoert = true;
    }

    bool starte(const QString& befehl) override {
        server_->befehl = befehl;
        if (server_->startScheitert) return false;
        server_->gestartet = laeuft_ = true;
        return true;
    }
    QString fehlerText() const override { return QStringLiteral("kein Programm"); }
    bool schreibe(const QByteArray& daten) override {
        if (!laeuft_) return false;
        // Nothing is buffered between calls, so each call must carry whole lines. The input
        // "a\nb\n" splits into "a", "b" and an empty piece, which is skipped.
        for (const QByteArray& zeile : daten.split('\n')) {
            if (zeile.isEmpty()) continue;
            server_->zeilen.append(zeile);
            // Text that is not a JSON object becomes an empty object and is still appended, which
            // keeps empfangen and zeilen aligned by index.
            const QJsonObject o = QJsonDocument::fromJson(zeile).object();
            server_->empfangen.append(o);
            if (server_->beiNachricht) server_->beiNachricht(o, *server_);
        }
        return true;
    }
    void beende() override {
        ++server_->beendeAufrufe;
        // The exit is only queued, so laeuft_ stays true and writes are accepted until the event
        // loop runs.
        if (laeuft_) server_->stirbt();
    }
    bool laeuft() const override { return laeuft_; }

    void liefere(const QByteArray& bytes) {
        if (laeuft_ && beiDaten) beiDaten(bytes);
    }
    void endet() {
        // Makes the end fire once, even if several exits were queued before the first was handled.
        if (!laeuft_) return;
        // Cleared before the callback, which therefore already sees a stopped process.
        laeuft_ = false;
        if (beiEnde) beiEnde();
    }

private:
    std::shared_ptr<FakeMCPServer> server_;
    bool laeuft_ = false;
};

inline void FakeMCPServer::sendeRoh(const QByteArray& bytes) {
    // Queued even on the same thread, so a handler that answers inside schreibe() delivers only
    // after that call has returned. The process is looked up at delivery, and bytes for a
    // destroyed one are dropped.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, bytes] {
            if (prozess) prozess->liefere(bytes);
        },
        Qt::QueuedConnection);
}

inline void FakeMCPServer::stirbt() {
    // Posted to the same receiver as output, so bytes sent earlier arrive before the end.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
            if (prozess) prozess->endet();
        },
        Qt::QueuedConnection);
}

// A well-behaved server: answers the handshake, lists `werkzeuge`, and answers each call
// with the text "<name>: <arguments as JSON>".
inline std::function<void(const QJsonObject&, FakeMCPServer&)> braverServer(QJsonArray werkzeuge) {
    // Any other method, such as a notification, gets no answer.
    return [werkzeuge](const QJsonObject& o, FakeMCPServer& s) {
        const QString m = o.value("method").toString();
        if (m == "initialize")
            s.antworte(o, QJsonObject{{"protocolVersion", "2025-06-18"}});
        else if (m == "tools/list")
            s.antworte(o, QJsonObject{{"tools", werkzeuge}});
        else if (m == "tools/call") {
            // A call of "add" with the arguments {"a":1} is answered with the text add: {"a":1};
            // missing arguments give {}.
            const QJsonObject p = o.value("params").toObject();
            const QString text =
                p.value("name").toString() + ": " +
                QString::fromUtf8(
                    QJsonDocument(p.value("arguments").toObject()).toJson(QJsonDocument::Compact));
            s.antworte(o, QJsonObject{{"content",
                                       QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}}});
        }
    };
}
