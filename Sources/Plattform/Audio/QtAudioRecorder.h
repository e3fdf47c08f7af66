#pragma once

#include "Plattform/AudioRecorder.h"

#include <QAudioDevice>
#include <QThread>

#include <memory>

class AudioErfassung;

// Capture with Qt Multimedia on a thread of its own, asking the sound server for 16 kHz
// mono s16le directly.
class QtAudioRecorder final : public AudioRecorder {
public:
    QtAudioRecorder();
    ~QtAudioRecorder() override;

    void starte(const QString& mikrofonUID) override;
    void stoppe() override;

private:
    static QAudioDevice waehleGeraet(const QString& mikrofonUID);
    void beendeFaden();

    QThread faden_;
    std::unique_ptr<AudioErfassung> erfassung_;
    bool benutzt_ = false;
};
