#pragma once

#include "VokamiCore/Dienste/KonfigEingaben.h"
#include "VokamiCore/Verarbeitung/Aufgabe.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class Einstellungen;

// Everything one language-model or batch speech request needs to know about its service:
// where it goes, with which credential, models and backend headers.
struct GroqKonfiguration {
    QUrl baseURL;
    QString apiKey; // account token (backend) or the user's provider key; may be empty
    std::optional<QString> geraeteID;
    QString sttModell;
    QString chatModell;
    QString backend; // "X-Backend"; "byok" for own-key configurations
    std::optional<QString> zweck;
    bool direkt = false;
    bool anthropic = false;
    std::optional<QJsonObject> thinkingParams;
    bool temperaturWeglassen = false;

    // The backend's chat-completions compatible base.
    static const QUrl& proxyBasis();
    // Installed once at start-up, before the first request is built.
    static std::function<std::optional<QString>()> tokenQuelle;
    static std::function<std::optional<QString>()> geraeteIDQuelle;

    // The plain backend configuration (batch speech-to-text, web search).
    static GroqKonfiguration ausEinstellungen(const Einstellungen& einstellungen);
    static GroqKonfiguration ausEinstellungen(const KonfigEingaben& e);
    // The configuration of one language-model task.
    static GroqKonfiguration fuer(Aufgabe aufgabe, const Einstellungen& einstellungen);
    static GroqKonfiguration fuer(Aufgabe aufgabe, const KonfigEingaben& e);
    static GroqKonfiguration byok(const QString& baseURL, const QString& key, const QString& modell,
                                  bool anthropic, std::optional<QJsonObject> thinkingParams,
                                  bool temperaturWeglassen);
    // "proxyURL" when usable, else proxyBasis.
    static QUrl backendBasis(const QString& proxyURL);
    // A "proxyURL" that backendBasis refuses because it would carry the token in clear to
    // another machine (plain http, not loopback), as it may be shown: scheme, host, port and
    // path, never a user, a query or a fragment. Nothing for any other value.
    static std::optional<QString> abgelehnterProxy(const QString& proxyURL);
};
