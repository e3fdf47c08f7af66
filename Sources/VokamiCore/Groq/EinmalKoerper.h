#pragma once

#include <QByteArray>
#include <QIODevice>

// The body of a request, readable once. Qt sends a request again on its own when a
// connection closes without an answer, rewinding the body for that; this body refuses
// to be rewound once any of it was read, so Qt ends the request with ContentReSendError
// instead and the peer gets each request once. A retry is the caller's decision.
class EinmalKoerper final : public QIODevice {
public:
    explicit EinmalKoerper(QByteArray daten, QObject* parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return daten_.size(); }
    bool reset() override;
    // The request went out (also for an empty body, which Qt never reads).
    void markiereGesendet() { gesendet_ = true; }
    bool seek(qint64 position) override;

protected:
    qint64 readData(char* ziel, qint64 hoechstens) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray daten_;
    qint64 ausgegeben_ = 0; // the furthest byte handed out
    bool gesendet_ = false;
};
