/*
 * Declares an adapter that puts an owned stream client behind the StreamDienst interface, so
 * callers need not know the client's type.
 */
#pragma once

#include "Vokami/Koordinator/StreamDienst.h"

#include <memory>

class EUStreamClient;

// The streaming recogniser over the backend's (or Deepgram's) WebSocket.
class EUStreamDienst final : public StreamDienst {
public:
    explicit EUStreamDienst(std::unique_ptr<EUStreamClient> client);
    ~EUStreamDienst() override;

    void setzeRueckrufe(Rueckruf delta, Rueckruf segment) override;
    bool starte(const QString& vokabular, const QString& sprache, bool schnell) override;
    bool vorverbinde(const QString& vokabular, const QString& sprache, bool schnell) override;
    void sende(const QByteArray& chunk) override;
    void endeSignalisieren() override;
    QCoro::Task<std::optional<QString>> beende() override;
    void brichAb() override;
    QString voll() const override;
    bool diktatAktiv() const override;

private:
    // Sole owner. The calls use it without a check, so it has to be non-null from construction on.
    std::unique_ptr<EUStreamClient> client_;
};
