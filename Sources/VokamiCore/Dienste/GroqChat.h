#pragma once

#include "VokamiCore/Dienste/GroqVerbindung.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

// The chat client of the pipeline: a system and a user text in, the model's answer out,
// whole or streamed in clean increments, over chat completions or Anthropic Messages as
// the connection's configuration says. Reasoning blocks never reach the caller. Holds
// nothing but its connection; main thread only (the network calls run on it).
//
// Errors: what the connection throws (DienstFehler, TransportFehler, Abbruch). A plain
// answer that is no JSON object (a body that broke off reads so) and a stream without its
// end are DienstFehler::ungueltigeAntwort. A whole answer without text is the empty text.
class GroqChat {
public:
    using DeltaRueckruf = std::function<void(const QString& inkrement)>;

    explicit GroqChat(GroqVerbindung verbindung)
        : verbindung_(std::move(verbindung)) {}

    const GroqVerbindung& verbindung() const { return verbindung_; }

    // One request, the whole answer; no model means the configuration's chat model.
    QCoro::Task<QString> fuehreAus(QString system, QString nutzer,
                                   std::optional<QString> modell = std::nullopt,
                                   double temperatur = 0.2, std::stop_token stop = {}) const;
    // Streamed over chat completions (callers use it only for configurations that are not
    // Anthropic). onDelta gets each clean increment, in order, never after the return;
    // the increments joined equal the clean answer before its trimming. Returns the clean
    // answer, trimmed.
    QCoro::Task<QString> fuehreAusGestreamt(QString system, QString nutzer, DeltaRueckruf onDelta,
                                            std::stop_token stop = {}) const;
    // One chat-completions request with a ready message list.
    QCoro::Task<QString> fuehreAus(QJsonArray nachrichten, QString modell, double temperatur,
                                   std::stop_token stop = {}) const;

    static QJsonObject baueNutzlast(const QString& modell, const QString& system,
                                    const QString& nutzer, std::optional<double> temperatur,
                                    const std::optional<QJsonObject>& thinking);
    static QJsonObject baueNutzlast(const QString& modell, const QJsonArray& nachrichten,
                                    std::optional<double> temperatur,
                                    const std::optional<QJsonObject>& thinking);
    static QJsonObject baueAnthropicNutzlast(const QString& modell, const QString& system,
                                             const QString& nutzer, double temperatur);

    // "choices"[0]."message"."content" without reasoning, trimmed; "" when absent.
    static QString inhalt(const QByteArray& antwort);
    // "content"[0]."text" without reasoning, trimmed; "" when absent.
    static QString anthropicInhalt(const QByteArray& antwort);
    // The non-empty "choices"[0]."delta"."content" of one streamed chunk.
    static std::optional<QString> streamInhalt(const QString& nutzlast);

    // Removes closed reasoning blocks and an unclosed one with everything after it
    // (tags "think", "thinking", "reasoning", "thought", any letter case), then trims.
    static QString ohneDenken(const QString& text);
    static QString ohneDenkenRohtext(const QString& text);
    // The length of a trailing fragment that could still become an opening reasoning
    // tag ("<", "<thi", "<THINKING"): it is held back until the next chunk decides.
    static qsizetype offenerTagAnfang(const QString& text);

    // "ANWEISUNG: " + instruction + "\n\nTEXT:\n" + context.
    static QString aktionsNutzer(const QString& befehl, const QString& kontext);

    // The system text as sent: a provider reached directly gets a line break where the
    // composed prompt has its separator; the backend gets the separator.
    QString systemText(const QString& system) const;

private:
    GroqVerbindung verbindung_;
};
