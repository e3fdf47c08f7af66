#pragma once

#include "Gegenstellen/HttpGegenstelle.h"
#include "Gegenstellen/WsVerbindung.h"

#include <QJsonObject>

#include <functional>

// Deepgram-shaped live transcription on loopback: WebSocket "/v1/listen", authorised with
// "Token <key>"; "KeepAlive" and "Finalize" control frames; "Results" messages.
class DeepgramGegenstelle : public QObject {
    Q_OBJECT
public:
    explicit DeepgramGegenstelle(QObject* parent = nullptr);
    // Over TLS, as the real service: wss with the server side of that configuration.
    explicit DeepgramGegenstelle(const QSslConfiguration& tls, QObject* parent = nullptr);

    HttpGegenstelle& http() { return http_; }
    // The base a client is configured with, e.g. "ws://127.0.0.1:4711" ("wss://…" over TLS).
    QString basisURL() const;

    QString erwarteterKey = QStringLiteral("dg-key");
    // Messages answered to "Finalize", in order.
    QList<QJsonObject> antwortAufFinalize = {results(QStringLiteral("Hallo Welt"), true, true)};
    std::function<void(WsVerbindung*, const WsRahmen&)> beiRahmen;

    QList<WsVerbindung*> streams() const { return http_.wsVerbindungen(); }
    WsVerbindung* letzterStream() const { return http_.letzteWsVerbindung(); }

    static QJsonObject results(const QString& transkript, bool istFinal, bool ausFinalize = false);
    static void sendeJson(WsVerbindung* ws, const QJsonObject& objekt);

private:
    void richteEin();

    HttpGegenstelle http_;
};
