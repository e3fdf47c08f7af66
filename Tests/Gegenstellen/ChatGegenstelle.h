#pragma once

#include "Gegenstellen/HttpGegenstelle.h"

#include <QJsonObject>
#include <QStringList>

// An OpenAI-compatible chat service on loopback: POST <basis>/chat/completions (plain, or
// server-sent events when the body asks for "stream") and GET <basis>/models. Scripted
// answers queued with http().skripte(...) take precedence over the defaults below.
class ChatGegenstelle : public QObject {
    Q_OBJECT
public:
    explicit ChatGegenstelle(const QString& basisPfad = QStringLiteral("/v1"),
                             QObject* parent = nullptr);

    HttpGegenstelle& http() { return http_; }
    // Base address as a client configures it, e.g. "http://127.0.0.1:4711/v1".
    QString basisURL() const { return http_.basis() + basisPfad_; }
    QString pfad(const QString& rest) const { return basisPfad_ + QLatin1Char('/') + rest; }
    QList<Anfrage> chatAnfragen() const {
        return http_.anfragen(pfad(QStringLiteral("chat/completions")));
    }

    // A plain answer's message content.
    QString chatAntwort = QStringLiteral("Hallo Welt.");
    // The content increments of a streamed answer.
    QStringList chatTeile = {QStringLiteral("Hallo"), QStringLiteral(" Welt.")};
    int teilAbstandMs = 0;
    QStringList modelle = {QStringLiteral("modell-b"), QStringLiteral("Modell-A"),
                           QStringLiteral("modell-a")};

    // One streamed chunk carrying a content increment.
    static QString deltaNutzlast(const QString& inhalt);
    static QJsonObject antwortObjekt(const QString& inhalt, const QString& modell);
    // The content of the last message of a chat request: what the user's turn said.
    static QString letzteNachricht(const Anfrage& anfrage);

protected:
    HttpGegenstelle http_;
    QString basisPfad_;
};
