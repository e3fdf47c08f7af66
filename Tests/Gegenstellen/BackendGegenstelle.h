#pragma once

#include "Gegenstellen/ChatGegenstelle.h"
#include "Gegenstellen/Multipart.h"
#include "Gegenstellen/WsVerbindung.h"

#include <QJsonObject>
#include <QMap>

#include <functional>
#include <optional>

// The backend service on loopback: the chat service of ChatGegenstelle below
// "/openai/v1", POST audio/transcriptions (multipart), POST /search and the streaming
// recogniser on the WebSocket "/eu/stream" (start frame, binary PCM, pings, "END";
// answers "text", "segment", "delta", "final", "error"). At its root: the account service
// ("/auth/..."), the prompts ("/prompt/cleanup", "/prompt/edit") and the quality samples
// ("/collect").
class BackendGegenstelle : public ChatGegenstelle {
    Q_OBJECT
public:
    explicit BackendGegenstelle(QObject* parent = nullptr);

    // The "proxyURL" a client uses to reach this peer.
    QString proxyURL() const { return basisURL(); }

    QString transkript = QStringLiteral("Hallo Welt");
    QString suchAntwort = QStringLiteral("Suchergebnis");
    // The parts of the last batch upload.
    QList<MultipartTeil> letzteTeile;

    // Frames answered to "END", in order, each after antwortVerzoegerungMs.
    QList<QJsonObject> antwortAufEnde = {QJsonObject{{"final", "Hallo Welt"}}};
    int antwortVerzoegerungMs = 0;
    // Replaces the default handling of frames on the stream when set.
    std::function<void(WsVerbindung*, const WsRahmen&)> beiRahmen;
    // Refuses stream handshakes with this status when set (e.g. 401).
    int streamAblehnen = 0;

    // The account service: passwords by e-mail; a sign-in hands out kontoToken, whose
    // profile is the last address that signed in; a reset takes resetCode.
    QMap<QString, QString> konten;
    QString kontoToken = QStringLiteral("tok-konto-1");
    QString resetCode = QStringLiteral("424242");
    QString angemeldet;
    // The prompts; nothing: 404.
    std::optional<QByteArray> cleanupPrompt;
    std::optional<QByteArray> editPrompt;
    // Quality samples as they arrived, answered with probeStatus.
    struct Probe {
        Anfrage anfrage;
        QList<MultipartTeil> teile;
    };
    QList<Probe> proben;
    int probeStatus = 200;

    QList<WsVerbindung*> streams() const { return http_.wsVerbindungen(); }
    WsVerbindung* letzterStream() const { return http_.letzteWsVerbindung(); }
    static void sendeJson(WsVerbindung* ws, const QJsonObject& objekt);

private:
    void standardRahmen(WsVerbindung* ws, const WsRahmen& rahmen);
    void kontoRouten();
};
