#include "Gegenstellen/BackendGegenstelle.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

BackendGegenstelle::BackendGegenstelle(QObject* parent)
    : ChatGegenstelle(QStringLiteral("/openai/v1"), parent) {
    http_.route("POST", pfad(QStringLiteral("audio/transcriptions")), [this](const Anfrage& a) {
        letzteTeile = Multipart::zerlege(a.koerper, Multipart::grenze(a.header("Content-Type")));
        return Antwort::text(200, transkript.toUtf8());
    });
    http_.route("POST", QStringLiteral("/search"), [this](const Anfrage&) {
        return Antwort::json(200, QJsonDocument(QJsonObject{{"text", suchAntwort}}));
    });
    http_.websocket(QStringLiteral("/eu/stream"), [this](const Anfrage&) -> std::optional<Antwort> {
        if (streamAblehnen) return Antwort::text(streamAblehnen, "refused");
        return std::nullopt;
    });
    connect(&http_, &HttpGegenstelle::wsVerbunden, this, [this](WsVerbindung* ws) {
        connect(ws, &WsVerbindung::rahmenErhalten, this, [this, ws](const WsRahmen& r) {
            if (beiRahmen)
                beiRahmen(ws, r);
            else
                standardRahmen(ws, r);
        });
    });
}

void BackendGegenstelle::sendeJson(WsVerbindung* ws, const QJsonObject& objekt) {
    ws->sendeText(QString::fromUtf8(QJsonDocument(objekt).toJson(QJsonDocument::Compact)));
}

void BackendGegenstelle::standardRahmen(WsVerbindung* ws, const WsRahmen& r) {
    if (r.art != WsRahmen::Art::text || r.text() != QStringLiteral("END")) return;
    QPointer<WsVerbindung> ziel(ws);
    int verzoegerung = 0;
    for (const auto& frame : antwortAufEnde) {
        verzoegerung += antwortVerzoegerungMs;
        QTimer::singleShot(verzoegerung, this, [ziel, frame] {
            if (ziel) sendeJson(ziel, frame);
        });
    }
}
