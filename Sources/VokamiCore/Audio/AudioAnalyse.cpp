/*
 * Measures 16-bit sample buffers and judges transcripts by their text. The duration, speech,
 * silence and level functions all rest on one pass that sums squares and tracks the peak, so they
 * share its scaling and its handling of an odd byte. Nothing is kept between calls.
 */
#include "VokamiCore/Audio/AudioAnalyse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct Summe {
    double quadrate = 0;
    double spitze = 0;
    qsizetype n = 0;
};

Summe summiere(QByteArrayView pcm) {
    Summe s;
    s.n = pcm.size() / 2;
    const auto* b = reinterpret_cast<const unsigned char*>(pcm.data());
    for (qsizetype i = 0; i < s.n; ++i) {
        // The low byte comes first; the joined value is 0 to 65535 and the cast restores the sign,
        // so FF FF becomes -1.
        const auto wert = static_cast<std::int16_t>(b[2 * i] | (b[2 * i + 1] << 8));
        const double x = wert / 32768.0;
        s.quadrate += x * x;
        s.spitze = std::max(s.spitze, std::abs(x));
    }
    return s;
}

} // namespace

namespace AudioAnalyse {

Messung messen(QByteArrayView pcm, int sampleRate) {
    // Guarantees at least one sample and a positive rate, so neither division below can be by
    // zero.
    if (pcm.size() < 2 || sampleRate < 1) return {};
    const Summe s = summiere(pcm);
    return {static_cast<double>(s.n) / sampleRate, std::sqrt(s.quadrate / s.n), s.spitze};
}

bool hatSprache(QByteArrayView pcm, int sampleRate, double minDauer, double minRMS) {
    const Messung m = messen(pcm, sampleRate);
    return m.dauer >= minDauer && m.rms >= minRMS;
}

bool endetStill(QByteArrayView pcm, int sampleRate, double fenster, double maxRMS) {
    // Two bytes per sample: 0.5 seconds at 16000 Hz is a window of 16000 bytes.
    const auto fensterBytes = 2 * static_cast<qsizetype>(fenster * sampleRate);
    // Count the window back from the last whole sample, so an odd trailing byte never
    // shifts every sample of the window by one byte.
    const qsizetype ende = pcm.size() & ~qsizetype(1);
    if (ende < fensterBytes) return false;
    return messen(pcm.sliced(ende - fensterBytes, fensterBytes), sampleRate).rms < maxRMS;
}

bool istHalluzination(const QString& transkript) {
    const QString t = transkript.trimmed().toLower();
    if (t.isEmpty()) return true;
    if (t.contains(QLatin1String("amara.org"))) return true;
    if (t.contains(QLatin1String("untertitel der")) || t.contains(QLatin1String("untertitelung")))
        return true;
    // The address tests below apply only to text without a space, so a dictated sentence that ends
    // in ".de" is kept.
    if (t.contains(QLatin1Char(' '))) return false;
    if (t.startsWith(QLatin1String("http")) || t.startsWith(QLatin1String("www."))) return true;
    return t.endsWith(QLatin1String(".com")) || t.endsWith(QLatin1String(".de")) ||
           t.endsWith(QLatin1String(".org"));
}

std::optional<float> pegel(QByteArrayView chunk) {
    if (chunk.size() < 2) return std::nullopt;
    const Summe s = summiere(chunk);
    // The curve lifts quiet input: an RMS of 0.05 shows as about 0.53, and 0.125 or more is full
    // scale.
    const auto rms = static_cast<float>(std::sqrt(s.quadrate / static_cast<double>(s.n)));
    return std::min(std::pow(rms * 8.0f, 0.7f), 1.0f);
}

} // namespace AudioAnalyse
