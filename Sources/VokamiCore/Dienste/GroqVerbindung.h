#pragma once

#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Netz/HttpAnfrage.h"
#include "VokamiCore/Netz/SSEStrom.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <stop_token>

class Planer;
class QNetworkAccessManager;

// The HTTP client of one service configuration: builds requests with the right credential
// and backend headers, sends them with a short retry loop, opens streamed answers as
// server-sent-event payloads, and runs the backend's web search. Main thread only; the
// stop token must be triggered on the main thread too.
//
// Every request goes through the HTTP door (HttpTor). Time limits bound each request as a
// whole, from its start; a try is repeated only by this class. Errors: DienstFehler for
// service answers (ungueltigeAntwort also for a body that broke off, grew past its cap or
// a stream without its end), TransportFehler when the transport failed or time ran out,
// Abbruch when the stop token fired.
class GroqVerbindung {
public:
    struct Zeitlimits {
        int anfrageMs = 25000;
        int streamMs = 120000;
        int pauseMs = 400;
        int wiederholungen = 3;
    };
    // The most a plain answer may hold; a larger one is an invalid answer.
    static constexpr qint64 maxAntwortBytes = 16 * 1024 * 1024;

    struct Modelle {
        QString stt;
        QString chat;
    };

    // session and planer: nullptr for the shared ones.
    explicit GroqVerbindung(GroqKonfiguration konfig, QNetworkAccessManager* session = nullptr,
                            Planer* planer = nullptr);
    GroqVerbindung(GroqKonfiguration konfig, QNetworkAccessManager* session, Planer* planer,
                   Zeitlimits zeitlimits);

    // The HTTP door's shared network manager (HttpTor::geteilteSession).
    static QNetworkAccessManager* geteilteSession();

    const GroqKonfiguration& konfig() const { return konfig_; }
    Modelle modelle() const { return {konfig_.sttModell, konfig_.chatModell}; }
    bool direkt() const { return konfig_.direkt; }
    bool anthropic() const { return konfig_.anthropic; }
    const std::optional<QJsonObject>& thinkingParams() const { return konfig_.thinkingParams; }
    bool temperaturWeglassen() const { return konfig_.temperaturWeglassen; }

    // Throws DienstFehler::keinKey for a backend configuration without token and device id.
    HttpAnfrage request(const QString& pfad, const QByteArray& methode) const;
    // The body of a 2xx answer; repeats retryable failures.
    QCoro::Task<QByteArray> sende(HttpAnfrage anfrage, std::stop_token stop = {}) const;
    // Throws DienstFehler::http(status, "stream") for a refused stream; never repeats.
    QCoro::Task<std::unique_ptr<SSEStrom>> sendeZeilen(HttpAnfrage anfrage,
                                                       std::stop_token stop = {}) const;
    QCoro::Task<QString> websuche(QString query, std::stop_token stop = {}) const;

private:
    GroqKonfiguration konfig_;
    QNetworkAccessManager* session_;
    Planer* planer_;
    Zeitlimits zeit_;
};
