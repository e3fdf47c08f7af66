#pragma once

#include "VokamiCore/Konto/QARecord.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// Sends one quality sample to the backend's "/collect" in the background. The body is
// built at once, on the caller's (main) thread, and requests start in submission order;
// answers may overlap. Nothing is retried or kept: a sample that cannot be sent is gone,
// and what went wrong is one log line. Callers learn nothing back.
class QAUpload : public QObject {
    Q_OBJECT
public:
    struct Quellen {
        std::function<std::optional<QString>()> token;
        // The root address (see AuthClient::proxyBasis), read for each sample.
        std::function<QUrl()> basis;
        QString geraeteID;
        QNetworkAccessManager* session = nullptr; // nullptr: the shared one
        std::function<quint32()> zufall;          // the boundary's number; empty: the system's
        // The whole upload, from its start; a recording can take a while on a slow line.
        int fristMs = 300000;
    };

    explicit QAUpload(Quellen quellen, QObject* parent = nullptr);

    // Nothing happens without a token. The record's hatAudio and hatScreenshot should
    // match what is passed.
    void sende(const QARecord& record, std::optional<QByteArray> audio,
               std::optional<QByteArray> screenshot);

    // The longest silence of a transfer.
    static constexpr int zeitlimitMs = 30000;

private:
    Quellen q_;
};
