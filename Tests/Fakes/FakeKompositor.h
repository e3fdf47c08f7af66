#pragma once

#include "Plattform/Anzeige/Kompositor.h"

#include <atomic>

// A compositor whose presence the test decides.
class FakeKompositor final : public Kompositor {
public:
    explicit FakeKompositor(bool aktiv = true)
        : aktiv_(aktiv) {}
    bool aktiv() const override { return aktiv_; }
    void setze(bool aktiv) { aktiv_ = aktiv; }

private:
    std::atomic<bool> aktiv_;
};
