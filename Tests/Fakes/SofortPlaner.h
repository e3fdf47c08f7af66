#pragma once

#include "VokamiCore/Grundlagen/Planer.h"

#include <vector>

// Runs every planned step at the next turn of the event loop and records the delays that
// were asked for, so tests see the pauses without waiting for them.
class SofortPlaner final : public Planer {
public:
    void plane(int ms, QObject* kontext, std::function<void()> schritt) override;
    const std::vector<int>& verzoegerungen() const { return verzoegerungen_; }

private:
    std::vector<int> verzoegerungen_;
};
