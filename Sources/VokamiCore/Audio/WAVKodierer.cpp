/*
 * Puts a fixed 44-byte header in front of raw samples, in one buffer reserved up front; the two
 * helpers write integers in little-endian order on any host.
 */
#include "VokamiCore/Audio/WAVKodierer.h"

#include <QtEndian>

namespace {
void u32(QByteArray& ziel, quint32 wert) {
    char b[4];
    qToLittleEndian(wert, b);
    ziel.append(b, 4);
}
void u16(QByteArray& ziel, quint16 wert) {
    char b[2];
    qToLittleEndian(wert, b);
    ziel.append(b, 2);
}
} // namespace

namespace WAVKodierer {

QByteArray wav(QByteArrayView pcm, quint32 sampleRate, quint16 kanaele) {
    const auto laenge = static_cast<quint32>(pcm.size());
    QByteArray d;
    d.reserve(44 + pcm.size());
    d.append("RIFF", 4);
    // Counts what follows this field: 44 - 8 = 36 header bytes plus the samples.
    u32(d, laenge + 36);
    d.append("WAVE", 4);
    d.append("fmt ", 4);
    u32(d, 16);
    u16(d, 1);
    u16(d, kanaele);
    u32(d, sampleRate);
    // Bytes per second: 16000 Hz mono gives 16000 * 1 * 2 = 32000.
    u32(d, sampleRate * kanaele * 2);
    u16(d, static_cast<quint16>(kanaele * 2));
    u16(d, 16);
    d.append("data", 4);
    u32(d, laenge);
    d.append(pcm.data(), pcm.size());
    return d;
}

} // namespace WAVKodierer
