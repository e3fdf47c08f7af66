#pragma once

#include <atomic>
#include <chrono>

// Shared by the injector and the key listener: while our own synthetic input is in
// flight, and for a short grace afterwards, the listener ignores key events from the
// XTEST device so our own Ctrl+V never looks like the user's hotkey.
class EigeneEingabe {
public:
    static constexpr std::chrono::milliseconds nachlauf{150};

    void beginne() { laufend_.fetch_add(1, std::memory_order_acq_rel); }
    void beende() {
        ende_.store(jetzt(), std::memory_order_release);
        laufend_.fetch_sub(1, std::memory_order_acq_rel);
    }
    bool aktiv() const {
        if (laufend_.load(std::memory_order_acquire) > 0) return true;
        return jetzt() - ende_.load(std::memory_order_acquire) < nachlauf.count();
    }

private:
    static long long jetzt() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    std::atomic<int> laufend_{0};
    std::atomic<long long> ende_{-1'000'000};
};
