#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// One capture run: microphone audio as chunks of 16 kHz mono signed 16-bit
// little-endian PCM. Made, started and stopped on the main thread; never restarted.
class AudioRecorder {
public:
    virtual ~AudioRecorder() = default;

    // Called on the capture thread for every chunk; set before starte().
    std::function<void(const QByteArray&)> onChunk;

    // Captures from the device `mikrofonUID` names, or from the system's default input
    // when it is empty or not attached (logged). Throws MikrofonFehler.
    virtual void starte(const QString& mikrofonUID) = 0;
    // After it returns no chunk is delivered any more.
    virtual void stoppe() = 0;
};

std::unique_ptr<AudioRecorder> erzeugeAudioRecorder(); // Linux: QtAudioRecorder
