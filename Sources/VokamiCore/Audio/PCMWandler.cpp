/*
 * Converts each chunk in three steps: complete frames are cut off, averaged to mono, then
 * resampled by walking a fractional position over the mono samples. The leftover bytes, the last
 * mono sample and the position carry over, so chunks must arrive in order and each stream needs
 * its own object.
 */
#include "VokamiCore/Audio/PCMWandler.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
int bytesFuer(PCMWandler::Format f) {
    switch (f) {
    case PCMWandler::Format::uint8:
        return 1;
    case PCMWandler::Format::int16:
        return 2;
    case PCMWandler::Format::int32:
    case PCMWandler::Format::float32:
        return 4;
    }
    return 2;
}
} // namespace

// Channel count and rate are raised to at least 1, which keeps the frame size and the step above
// zero; otherwise the frame division or the resampling loop would break.
PCMWandler::PCMWandler(int sampleRate, int kanaele, Format format)
    : kanaele_(std::max(kanaele, 1))
    , format_(format)
    , bytesProWert_(bytesFuer(format))
    , schritt_(std::max(sampleRate, 1) / 16000.0) {}

double PCMWandler::lese(const char* p) const {
    switch (format_) {
    case Format::uint8:
        // Unsigned 8-bit audio has its silence at 128, so that is subtracted before scaling.
        return (static_cast<unsigned char>(*p) - 128) / 128.0;
    case Format::int16:
        return qFromLittleEndian<std::int16_t>(p) / 32768.0;
    case Format::int32:
        return qFromLittleEndian<std::int32_t>(p) / 2147483648.0;
    case Format::float32:
        return qFromLittleEndian<float>(p);
    }
    return 0;
}

QByteArray PCMWandler::wandle(QByteArrayView roh) {
    QByteArray daten = rest_;
    daten.append(roh.data(), roh.size());
    const qsizetype rahmen = bytesProWert_ * kanaele_;
    const qsizetype anzahl = daten.size() / rahmen;
    rest_ = daten.sliced(anzahl * rahmen);

    // Mono, with the previous chunk's last sample in front so interpolation runs across
    // the chunk boundary.
    mono_.clear();
    if (hatLetzten_) mono_.push_back(letzter_);
    for (qsizetype i = 0; i < anzahl; ++i) {
        double summe = 0;
        for (int k = 0; k < kanaele_; ++k)
            summe += lese(daten.constData() + i * rahmen + k * bytesProWert_);
        mono_.push_back(summe / kanaele_);
    }
    // Empty only while no complete frame has ever arrived; the bytes so far wait in `rest_`.
    if (mono_.empty()) return {};

    QByteArray aus;
    const auto letzte = static_cast<double>(mono_.size() - 1);
    aus.reserve(static_cast<qsizetype>(letzte / schritt_ + 2) * 2);
    while (position_ <= letzte) {
        const auto i = static_cast<std::size_t>(position_);
        const double f = position_ - static_cast<double>(i);
        const double a = mono_[i];
        // On the last sample there is no right neighbour, but the fraction is 0 there, so `a`
        // stands in without effect.
        const double b = i + 1 < mono_.size() ? mono_[i + 1] : a;
        // Positive full scale, 1.0, would become 32768, one more than 16 bits can hold.
        const double x = std::clamp((a + (b - a) * f) * 32768.0, -32768.0, 32767.0);
        const auto s = static_cast<std::int16_t>(std::lround(x));
        char b2[2];
        qToLittleEndian(s, b2);
        aus.append(b2, 2);
        position_ += schritt_;
    }
    // At 48000 Hz the step is 3: five samples give outputs at 0 and 3, the position stops at 6 and
    // becomes 2, the second new sample of the next chunk.
    position_ -= letzte; // now relative to the last sample, which leads the next chunk
    letzter_ = mono_.back();
    hatLetzten_ = true;
    return aus;
}
