/*
 * Walks the RIFF chunks of a WAV file held in memory and returns the bytes of its data chunk,
 * provided a fmt chunk before it names the accepted format.
 */
#include "WavDatei.h"

#include <QtEndian>

std::optional<WavDatei> WavDatei::lies(const QByteArray& datei, QString* fehler) {
    const auto scheitern = [fehler](const QString& grund) -> std::optional<WavDatei> {
        if (fehler) *fehler = grund;
        return std::nullopt;
    };
    if (datei.size() < 12 || !datei.startsWith("RIFF") || datei.mid(8, 4) != "WAVE")
        return scheitern(QStringLiteral("keine WAV-Datei"));
    bool formatGut = false;
    bool formatGesehen = false;
    qsizetype pos = 12;
    while (pos + 8 <= datei.size()) {
        const QByteArray id = datei.mid(pos, 4);
        const quint32 laenge = qFromLittleEndian<quint32>(datei.constData() + pos + 4);
        const qsizetype inhalt = pos + 8;
        // A fmt chunk that is too short is skipped like an unknown one, so the data chunk is then
        // refused.
        if (id == "fmt " && laenge >= 16 && inhalt + 16 <= datei.size()) {
            const char* f = datei.constData() + inhalt;
            formatGesehen = true;
            formatGut = qFromLittleEndian<quint16>(f) == 1 &&
                        qFromLittleEndian<quint16>(f + 2) == 1 &&
                        qFromLittleEndian<quint32>(f + 4) == 16000 &&
                        qFromLittleEndian<quint16>(f + 14) == 16;
        } else if (id == "data") {
            if (!formatGesehen || !formatGut)
                return scheitern(QStringLiteral("nötig ist PCM mit 16 kHz, mono, 16 Bit"));
            WavDatei wav;
            // A stated length beyond the end of the file is cut to the bytes present.
            wav.pcm = datei.mid(inhalt, qMin<qsizetype>(laenge, datei.size() - inhalt));
            return wav;
        }
        // Chunks of odd length carry a pad byte: content at 20 with length 5 puts the next header
        // at 26.
        pos = inhalt + laenge + (laenge & 1);
    }
    return scheitern(QStringLiteral("kein data-Block"));
}
