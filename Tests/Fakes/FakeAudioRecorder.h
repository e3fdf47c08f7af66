#pragma once

#include "Plattform/AudioRecorder.h"
#include "Plattform/MikrofonFehler.h"

#include <optional>
#include <string>

// A capture run driven by the test: liefere() plays the capture thread.
class FakeAudioRecorder final : public AudioRecorder {
public:
    // What the test reads and drives. It outlives the recorder: the code under test drops
    // its recorder when a run ends, and the test still checks what happened to it.
    struct Zustand {
        std::optional<QString> gestartetMit;
        bool gestoppt = false;
        bool freigegeben = false;
        std::string startFehler; // non-empty: starte() throws it
        std::function<void(const QByteArray&)> onChunk;

        void liefere(const QByteArray& chunk) {
            if (gestartetMit && !gestoppt && !freigegeben && onChunk) onChunk(chunk);
        }
    };

    explicit FakeAudioRecorder(std::shared_ptr<Zustand> zustand = std::make_shared<Zustand>())
        : z_(std::move(zustand)) {}
    ~FakeAudioRecorder() override {
        z_->freigegeben = true;
        z_->onChunk = nullptr;
    }

    void starte(const QString& mikrofonUID) override {
        if (!z_->startFehler.empty()) throw MikrofonFehler(z_->startFehler);
        z_->gestartetMit = mikrofonUID;
        z_->onChunk = onChunk;
    }
    void stoppe() override { z_->gestoppt = true; }

    void liefere(const QByteArray& chunk) { z_->liefere(chunk); }

private:
    std::shared_ptr<Zustand> z_;
};
