#pragma once

#include "VokamiCore/Dienste/GroqVerbindung.h"

#include <QByteArray>
#include <QString>

// Batch speech-to-text: uploads a whole recording as a multipart form and returns the
// transcript as plain text.
class GroqTranskription {
public:
    static constexpr const char* grenze = "vokamiBoundary7f3a";

    explicit GroqTranskription(GroqVerbindung verbindung)
        : verbindung_(std::move(verbindung)) {}

    // The trimmed transcript; throws what the connection throws.
    QCoro::Task<QString> transkribiere(QByteArray wav, QString sprache, QString vokabular,
                                       std::stop_token stop = {}) const;

    static QByteArray baueMultipart(const QByteArray& wav, const QString& modell,
                                    const QString& sprache, const QString& prompt,
                                    const QByteArray& grenze);

private:
    GroqVerbindung verbindung_;
};
