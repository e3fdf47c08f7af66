#pragma once

#include "Plattform/AudioRecorder.h"
#include "Plattform/MikrofonFehler.h"

#include <optional>
#include <string>

// A capture run driven by the test: liefere() plays the capture thread.
class FakeAudioRecorder final : public AudioRecorder {
public:
    std::optional<QString> gestartetMit;
    bool gestoppt = false;
    std::string startFehler; // non-empty: starte() throws it

    void starte(const QString& mikrofonUID) override {
        if (!startFehler.empty()) throw MikrofonFehler(startFehler);
        gestartetMit = mikrofonUID;
    }
    void stoppe() override { gestoppt = true; }

    void liefere(const QByteArray& chunk) {
        if (gestartetMit && !gestoppt && onChunk) onChunk(chunk);
    }
};
