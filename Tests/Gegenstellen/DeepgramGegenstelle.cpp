/*
 * Imitates a live transcription server on one WebSocket route. Both constructors end in richteEin,
 * so the plain and the TLS peer behave alike. The handshake checks the key, then a Finalize text
 * frame triggers the messages in antwortAufFinalize; other frames get no reply. Setting beiRahmen
 * replaces that frame handling altogether.
 */
#include "Gegenstellen/DeepgramGegenstelle.h"

#include <QJsonArray>
#include <QJsonDocument>

DeepgramGegenstelle::DeepgramGegenstelle(QObject* parent)
    : QObject(parent) {
    richteEin();
}

DeepgramGegenstelle::DeepgramGegenstelle(const QSslConfiguration& tls, QObject* parent)
    : QObject(parent)
    , http_(tls) {
    richteEin();
}

void DeepgramGegenstelle::richteEin() {
    http_.websocket(QStringLiteral("/v1/listen"),
                    [this](const Anfrage& a) -> std::optional<Antwort> {
                        // Checked before the upgrade, so a wrong key shows up as an HTTP 401 and
                        // no stream opens.
                        if (a.header("Authorization") != "Token " + erwarteterKey.toUtf8())
                            return Antwort::text(401, "unauthorized");
                        return std::nullopt;
                    });
    connect(&http_, &HttpGegenstelle::wsVerbunden, this, [this](WsVerbindung* ws) {
        connect(ws, &WsVerbindung::rahmenErhalten, this, [this, ws](const WsRahmen& r) {
            if (beiRahmen) {
                beiRahmen(ws, r);
                return;
            }
            // Binary audio is ignored here. Text that is not JSON parses to an empty object and so
            // matches no type.
            if (r.art != WsRahmen::Art::text) return;
            const auto typ =
                QJsonDocument::fromJson(r.daten).object().value(QStringLiteral("type"));
            if (typ.toString() == QStringLiteral("Finalize"))
                for (const auto& o : antwortAufFinalize)
                    sendeJson(ws, o);
        });
    });
}

QString DeepgramGegenstelle::basisURL() const {
    // Swapping just the first four characters keeps the s of https, which is what yields wss.
    QString basis = http_.basis();
    return basis.replace(0, 4, QStringLiteral("ws")); // http → ws, https → wss
}

QJsonObject DeepgramGegenstelle::results(const QString& transkript, bool istFinal,
                                         bool ausFinalize) {
    // The transcript sits at channel.alternatives[0].transcript, next to a fixed confidence.
    return QJsonObject{
        {"type", "Results"},
        {"is_final", istFinal},
        {"from_finalize", ausFinalize},
        {"channel", QJsonObject{{"alternatives", QJsonArray{QJsonObject{{"transcript", transkript},
                                                                        {"confidence", 0.9}}}}}}};
}

void DeepgramGegenstelle::sendeJson(WsVerbindung* ws, const QJsonObject& objekt) {
    ws->sendeText(QString::fromUtf8(QJsonDocument(objekt).toJson(QJsonDocument::Compact)));
}
