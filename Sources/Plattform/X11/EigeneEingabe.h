#pragma once

#include <atomic>

// Shared by the injector and the key listener: key events from the XTEST device that are
// our own synthetic input never look like the user's hotkey (our own Ctrl+V, the Ctrl the
// injector releases and presses again around a job).
//
// Two signs, both exact: while a job runs in this process (laeuft), and in the X server's
// own event order the marks the injector sets around a job's keys: it changes the root
// window property beginnMarke before the keys and endeMarke after them, and the listener,
// which watches root property changes, sees those changes in the same stream as the raw
// key events in between. So a key the user presses right after a job still counts,
// however late the listener reads it.
class EigeneEingabe {
public:
    static constexpr const char* beginnMarke = "_VOKAMI_EIGENE_EINGABE_BEGINN";
    static constexpr const char* endeMarke = "_VOKAMI_EIGENE_EINGABE_ENDE";

    void beginne() { laufend_.fetch_add(1, std::memory_order_acq_rel); }
    void beende() { laufend_.fetch_sub(1, std::memory_order_acq_rel); }
    bool aktiv() const { return laufend_.load(std::memory_order_acquire) > 0; }

private:
    std::atomic<int> laufend_{0};
};
