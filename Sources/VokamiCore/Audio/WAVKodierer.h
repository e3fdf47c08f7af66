#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Wraps 16-bit PCM in the 44-byte RIFF/WAVE header. The caller keeps the sizes inside
// the header's 32-bit fields (about 37 hours of 16 kHz mono).
namespace WAVKodierer {
QByteArray wav(QByteArrayView pcm, quint32 sampleRate, quint16 kanaele);
} // namespace WAVKodierer
