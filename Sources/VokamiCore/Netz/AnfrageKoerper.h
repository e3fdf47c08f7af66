#pragma once

#include <QByteArray>
#include <QIODevice>

#include <functional>

// The body of a request of the HTTP door; its bytes are kept. Qt rewinds a body only to send
// its request again: when the connection closed before the answer was complete, or to follow
// a redirect that keeps the body. A rewind after any of the body was handed out goes to
// `darfErneutSenden`; without it, or when it says no, the rewind fails and Qt ends the request
// with ContentReSendError instead of sending it again. Every request of the door carries one,
// an empty one for a plain GET, so that Qt never sends a request again on its own. Qt asks
// for the rewind on the main thread.
class AnfrageKoerper final : public QIODevice {
public:
    explicit AnfrageKoerper(QByteArray daten, QObject* parent = nullptr);

    std::function<bool()> darfErneutSenden;

    bool isSequential() const override { return false; }
    qint64 size() const override { return daten_.size(); }
    bool reset() override;
    bool seek(qint64 position) override;

protected:
    qint64 readData(char* ziel, qint64 hoechstens) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray daten_;
    qint64 ausgegeben_ = 0; // the furthest byte handed out
};
