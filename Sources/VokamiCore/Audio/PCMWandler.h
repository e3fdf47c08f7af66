#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// Converts interleaved capture data of any rate, channel count and sample format to the
// system's audio form (16 kHz mono s16le). Used only when a device refuses that form.
// Keeps partial frames and the resampling position from one chunk to the next, so a run
// converts as one stream. Linear interpolation: good enough for speech recognition.
class PCMWandler {
public:
    enum class Format { uint8, int16, int32, float32 };

    PCMWandler(int sampleRate, int kanaele, Format format);

    QByteArray wandle(QByteArrayView roh);

private:
    double lese(const char* p) const;

    int kanaele_;
    Format format_;
    int bytesProWert_;
    double schritt_;      // input samples per output sample
    double position_ = 0; // next output position, relative to `letzter_`
    bool hatLetzten_ = false;
    double letzter_ = 0; // last mono input sample of the previous chunk
    QByteArray rest_;    // an incomplete frame left over
    std::vector<double> mono_;
};
