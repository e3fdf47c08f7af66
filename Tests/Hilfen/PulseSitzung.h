#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A private PulseAudio for one test process: output sinks "spk" (stereo, the default)
// and "micsink" (16 kHz mono) whose monitor is remapped into the microphone "mic"
// (the default source), plus a second, always silent microphone "stille" fed by the
// sink "stillsink". paplay into "micsink" speaks into "mic" in real time.
//
// The constructor starts the server and points this process (PULSE_SERVER) and its
// children at it; the destructor stops every process it started. Construct it before
// anything in the process talks to a sound server.
class PulseSitzung {
public:
    PulseSitzung();
    ~PulseSitzung();

    PulseSitzung(const PulseSitzung&) = delete;
    PulseSitzung& operator=(const PulseSitzung&) = delete;

    bool laeuft() const { return laeuft_; }
    QString ordner() const { return ordner_.path(); }
    QString server() const; // "unix:…/pulse/native"
    QProcessEnvironment umgebung() const;

    // Runs pactl against this server; the standard output, or nullopt-like empty text
    // with `ok` false when it failed.
    QString pactl(const QStringList& argumente, bool* ok = nullptr) const;
    // The raw channel volumes of a sink, as pactl reports them.
    std::vector<quint32> senkenLautstaerke(const QString& senke) const;
    bool senkeStumm(const QString& senke) const;

    // Plays a WAV into "micsink" in real time; returns once paplay runs.
    void spieleAb(const QString& wav);
    // Waits until the last playback has ended; false on a failure or time-out.
    bool warteAufWiedergabe(int maxMs = 20000);

    // Spoken text as a 16 kHz mono s16 WAV in `ordner` (espeak-ng, then sox).
    static QString sprachWAV(const QString& text, const QString& ordner,
                             const QString& name = QStringLiteral("sprache"));

private:
    QTemporaryDir ordner_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> wiedergabe_;
    QByteArray altesPulseServer_;
    bool hatteAltesPulseServer_ = false;
    bool laeuft_ = false;
};
