#pragma once

#include "VokamiCore/Audio/PCMWandler.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QIODevice>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The capture itself: lives on the recorder's thread, owns the QAudioSource there and is
// the device the source writes into, so every chunk is handed on from that thread
// without another hop.
class AudioErfassung final : public QIODevice {
    Q_OBJECT
public:
    AudioErfassung(QAudioDevice geraet, std::function<void(const QByteArray&)> ziel);
    ~AudioErfassung() override;

    // On the capture thread. Returns a German error description, empty on success.
    QString starte();
    void beende();
    // Any thread: from now on no chunk is handed on.
    void verstumme() { aktiv_.store(false, std::memory_order_release); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* daten, qint64 laenge) override;

private:
    void zustandGeaendert(QAudio::State zustand);

    QAudioDevice geraet_;
    std::function<void(const QByteArray&)> ziel_;
    std::unique_ptr<QAudioSource> quelle_;
    std::optional<PCMWandler> wandler_;
    QByteArray rest_; // an odd byte waiting for its partner
    std::atomic<bool> aktiv_{false};
    bool fehlerGemeldet_ = false;
};
