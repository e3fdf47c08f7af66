#include "Vokami/Koordinator/GroqChatDienst.h"

#include "VokamiCore/Einstellungen.h"
#include "VokamiCore/Groq/GroqFehler.h"
#include "VokamiCore/Groq/GroqKonfiguration.h"
#include "VokamiCore/Groq/GroqVerbindung.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr double temperatur = 0.2;

QJsonObject nachricht(const char* rolle, const QString& text) {
    return QJsonObject{{QStringLiteral("role"), QString::fromLatin1(rolle)},
                       {QStringLiteral("content"), text}};
}

QByteArray chatKoerper(const GroqKonfiguration& k, const QString& system, const QString& nutzer,
                       bool gestreamt) {
    QJsonObject o{{QStringLiteral("model"), k.chatModell},
                  {QStringLiteral("messages"),
                   QJsonArray{nachricht("system", system), nachricht("user", nutzer)}}};
    if (!k.temperaturWeglassen) o.insert(QStringLiteral("temperature"), temperatur);
    if (gestreamt) o.insert(QStringLiteral("stream"), true);
    if (k.thinkingParams)
        for (auto it = k.thinkingParams->begin(); it != k.thinkingParams->end(); ++it)
            o.insert(it.key(), it.value());
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray anthropicKoerper(const GroqKonfiguration& k, const QString& system,
                            const QString& nutzer) {
    QJsonObject o{{QStringLiteral("model"), k.chatModell},
                  {QStringLiteral("max_tokens"), 4096},
                  {QStringLiteral("system"), system},
                  {QStringLiteral("messages"), QJsonArray{nachricht("user", nutzer)}}};
    if (!k.temperaturWeglassen) o.insert(QStringLiteral("temperature"), temperatur);
    if (k.thinkingParams)
        for (auto it = k.thinkingParams->begin(); it != k.thinkingParams->end(); ++it)
            o.insert(it.key(), it.value());
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Parsers give an empty text for an answer they do not understand.
QString inhalt(const QByteArray& antwort, bool anthropic) {
    const QJsonObject o = QJsonDocument::fromJson(antwort).object();
    if (anthropic) {
        QString text;
        for (const QJsonValue& teil : o.value(QStringLiteral("content")).toArray())
            if (teil[QStringLiteral("type")].toString() == QStringLiteral("text"))
                text += teil[QStringLiteral("text")].toString();
        return text;
    }
    return o
        .value(QStringLiteral("choices"))[0][QStringLiteral("message")][QStringLiteral("content")]
        .toString();
}

} // namespace

GroqChatDienst::GroqChatDienst(std::shared_ptr<Speicher> speicher)
    : speicher_(std::move(speicher)) {}

ChatDienst::Auskunft GroqChatDienst::auskunft() const {
    const auto k = GroqKonfiguration::fuer(Aufgabe::cleanup, Einstellungen(speicher_));
    return {k.backend, k.chatModell, k.anthropic};
}

QCoro::Task<QString> GroqChatDienst::fuehreAus(QString system, QString nutzer, bool mitZweck,
                                               std::stop_token stop) {
    auto k = GroqKonfiguration::fuer(Aufgabe::cleanup, Einstellungen(speicher_));
    if (!mitZweck) k.zweck.reset();
    const bool anthropic = k.anthropic;
    GroqVerbindung verbindung(std::move(k));
    HttpAnfrage a = verbindung.request(
        anthropic ? QStringLiteral("messages") : QStringLiteral("chat/completions"), "POST");
    a.setzeHeader("Content-Type", "application/json");
    a.koerper = anthropic ? anthropicKoerper(verbindung.konfig(), system, nutzer)
                          : chatKoerper(verbindung.konfig(), system, nutzer, false);
    const QByteArray antwort = co_await verbindung.sende(std::move(a), stop);
    co_return inhalt(antwort, anthropic);
}

QCoro::Task<QString> GroqChatDienst::fuehreAusGestreamt(QString system, QString nutzer,
                                                        std::function<void(const QString&)> onDelta,
                                                        std::stop_token stop) {
    const auto k = GroqKonfiguration::fuer(Aufgabe::cleanup, Einstellungen(speicher_));
    GroqVerbindung verbindung(k);
    HttpAnfrage a = verbindung.request(QStringLiteral("chat/completions"), "POST");
    a.setzeHeader("Content-Type", "application/json");
    a.koerper = chatKoerper(k, system, nutzer, true);
    std::unique_ptr<SSEStrom> strom = co_await verbindung.sendeZeilen(std::move(a), stop);
    QString gesamt;
    while (auto nutzlast = co_await strom->naechste()) {
        const QJsonObject o = QJsonDocument::fromJson(nutzlast->toUtf8()).object();
        const QString stueck = o.value(QStringLiteral(
            "choices"))[0][QStringLiteral("delta")][QStringLiteral("content")]
                                   .toString();
        if (stueck.isEmpty()) continue;
        gesamt += stueck;
        if (onDelta) onDelta(stueck);
    }
    co_return gesamt;
}
