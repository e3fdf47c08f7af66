#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The PCM samples of a WAV file in the one format the recogniser takes.
struct WavDatei {
    QByteArray pcm; // 16 kHz mono signed 16-bit little-endian

    // Nothing, with a reason in `fehler`, when the file is not 16 kHz mono 16-bit PCM.
    static std::optional<WavDatei> lies(const QByteArray& datei, QString* fehler);
};
