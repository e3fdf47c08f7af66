#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Measurements on the system's audio form (signed 16-bit little-endian samples, scaled
// by 1/32768) and the recogniser-junk test for transcripts. Pure; any thread.
namespace AudioAnalyse {

struct Messung {
    double dauer = 0;  // seconds
    double rms = 0;    // root mean square of the scaled samples
    double spitze = 0; // largest absolute scaled sample
};

// An odd byte count ignores the last byte; empty or a rate below 1 gives all zeros.
Messung messen(QByteArrayView pcm, int sampleRate);

// Duration >= minDauer and RMS >= minRMS (both inclusive).
bool hatSprache(QByteArrayView pcm, int sampleRate, double minDauer, double minRMS);

// The last `fenster` seconds have an RMS strictly below maxRMS; false when the buffer is
// shorter than the window.
bool endetStill(QByteArrayView pcm, int sampleRate, double fenster, double maxRMS);

// Transcripts the recogniser is known to invent from silence (subtitle credits, lone
// web addresses).
bool istHalluzination(const QString& transkript);

// The display level of one capture chunk: min((rms * 8)^0.7, 1) in single precision;
// nullopt for a chunk under one sample.
std::optional<float> pegel(QByteArrayView chunk);

} // namespace AudioAnalyse
