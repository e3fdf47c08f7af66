/*
 * Adds transcription, search, streaming, account, prompt and sample routes to the chat peer on one
 * shared HTTP server. The constructor registers the routes; their handlers read the public fields
 * at request time, so a test can change an answer between requests. Uploads and accounts are
 * written back to fields for the test to inspect. On the stream, frames go to beiRahmen if set,
 * else to standardRahmen, which answers END with timed frames.
 */
#include "Gegenstellen/BackendGegenstelle.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

BackendGegenstelle::BackendGegenstelle(QObject* parent)
    : ChatGegenstelle(QStringLiteral("/openai/v1"), parent) {
    // Resolves to /openai/v1/audio/transcriptions. A new upload overwrites letzteTeile, so look at
    // it before sending the next.
    http_.route("POST", pfad(QStringLiteral("audio/transcriptions")), [this](const Anfrage& a) {
        letzteTeile = Multipart::zerlege(a.koerper, Multipart::grenze(a.header("Content-Type")));
        return Antwort::text(200, transkript.toUtf8());
    });
    http_.route("POST", QStringLiteral("/search"), [this](const Anfrage&) {
        return Antwort::json(200, QJsonDocument(QJsonObject{{"text", suchAntwort}}));
    });
    http_.websocket(QStringLiteral("/eu/stream"), [this](const Anfrage&) -> std::optional<Antwort> {
        // Zero accepts: returning nothing lets the handshake go on, while a status such as 401
        // answers it with plain HTTP.
        if (streamAblehnen) return Antwort::text(streamAblehnen, "refused");
        return std::nullopt;
    });
    kontoRouten();
    connect(&http_, &HttpGegenstelle::wsVerbunden, this, [this](WsVerbindung* ws) {
        connect(ws, &WsVerbindung::rahmenErhalten, this, [this, ws](const WsRahmen& r) {
            // Looked up per frame, so a test can set or clear beiRahmen while a stream is open.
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
    // The timers belong to this peer, not to the connection, so the guarded pointer skips frames
    // for a connection deleted in the meantime.
    QPointer<WsVerbindung> ziel(ws);
    int verzoegerung = 0;
    for (const auto& frame : antwortAufEnde) {
        // Delays add up to keep the order: with 50 ms, three frames leave at 50, 100 and 150 ms.
        verzoegerung += antwortVerzoegerungMs;
        QTimer::singleShot(verzoegerung, this, [ziel, frame] {
            if (ziel) sendeJson(ziel, frame);
        });
    }
}

namespace {
Antwort detail(int status, const QString& text) {
    return Antwort::json(status, QJsonDocument(QJsonObject{{"detail", text}}));
}
} // namespace

void BackendGegenstelle::kontoRouten() {
    http_.route("POST", QStringLiteral("/auth/register"), [this](const Anfrage& a) {
        const QJsonObject o = a.json().object();
        const QString email = o.value("email").toString();
        if (konten.contains(email))
            return detail(409, QStringLiteral("E-Mail bereits registriert"));
        konten.insert(email, o.value("passwort").toString());
        return Antwort::text(201, "", "application/json");
    });
    http_.route("POST", QStringLiteral("/auth/login"), [this](const Anfrage& a) {
        const QJsonObject o = a.json().object();
        const QString email = o.value("email").toString();
        // The contains check is needed too: value() of an unknown address is empty and would match
        // an empty password.
        if (!konten.contains(email) || konten.value(email) != o.value("passwort").toString())
            return detail(401, QStringLiteral("Falsche E-Mail oder falsches Passwort"));
        angemeldet = email;
        return Antwort::json(200, QJsonDocument(QJsonObject{{"token", kontoToken}}));
    });
    http_.route("GET", QStringLiteral("/auth/me"), [this](const Anfrage& a) {
        if (a.header("Authorization") != "Bearer " + kontoToken.toUtf8())
            return detail(401, QStringLiteral("Nicht angemeldet"));
        // With no sign-in yet, the profile falls back to the first address in key order, so a test
        // can seed an account and use the token directly. Without accounts the e-mail is empty.
        const QString email =
            angemeldet.isEmpty() && !konten.isEmpty() ? konten.firstKey() : angemeldet;
        return Antwort::json(200, QJsonDocument(QJsonObject{{"email", email}}));
    });
    http_.route("POST", QStringLiteral("/auth/reset-request"),
                [](const Anfrage&) { return Antwort::json(200, QJsonDocument(QJsonObject())); });
    http_.route("POST", QStringLiteral("/auth/reset-confirm"), [this](const Anfrage& a) {
        const QJsonObject o = a.json().object();
        const QString email = o.value("email").toString();
        if (!konten.contains(email) || o.value("code").toString() != resetCode)
            return detail(400, QStringLiteral("Code ungültig"));
        // Inserting under a known key replaces the old password. The code is not used up by a
        // reset.
        konten.insert(email, o.value("passwort").toString());
        return Antwort::json(200, QJsonDocument(QJsonObject()));
    });
    const auto prompt = [](const std::optional<QByteArray>& text) {
        return text ? Antwort::text(200, *text) : Antwort::text(404, "not found");
    };
    http_.route("GET", QStringLiteral("/prompt/cleanup"),
                [this, prompt](const Anfrage&) { return prompt(cleanupPrompt); });
    http_.route("GET", QStringLiteral("/prompt/edit"),
                [this, prompt](const Anfrage&) { return prompt(editPrompt); });
    http_.route("POST", QStringLiteral("/collect"), [this](const Anfrage& a) {
        // Stored whatever probeStatus says, so a test can inspect refused samples too.
        proben.append(
            {a, Multipart::zerlege(a.koerper, Multipart::grenze(a.header("Content-Type")))});
        return Antwort::text(probeStatus, "");
    });
}
