#pragma once

#include "VokamiCore/Aktualisierung/Installation.h"

// An install tree that only says whether self-update is on, for code that merely shows it
// (the update page). Staging always fails, so nothing reaches a disk.
class FakeInstallation final : public Installation {
public:
    std::optional<UpdateAus> grund;
    int bereitet = 0;

    std::optional<UpdateAus> ausGrund() const override { return grund; }
    std::unique_ptr<Bereitstellung> bereite(QString& fehler) override {
        ++bereitet;
        fehler = QStringLiteral("FakeInstallation stellt nichts bereit");
        return nullptr;
    }
    std::function<Aufraeumen()> aufraeumen() const override {
        return [] { return Aufraeumen{}; };
    }
};
