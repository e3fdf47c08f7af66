#pragma once

#include <atspi/atspi.h>

#include <memory>

// Ownership helpers for libatspi objects, shared by the readers on the AT-SPI worker.
namespace AtspiGriff {

struct Entref {
    void operator()(gpointer p) const {
        if (p) g_object_unref(p);
    }
};
using Zugang = std::unique_ptr<AtspiAccessible, Entref>;

// libatspi reports failures through GError; each read just counts as absent.
struct Fehler {
    GError* e = nullptr;
    Fehler() = default;
    Fehler(const Fehler&) = delete;
    Fehler& operator=(const Fehler&) = delete;
    ~Fehler() {
        if (e) g_error_free(e);
    }
    GError** operator&() { return &e; }
    explicit operator bool() const { return e != nullptr; }
};

inline bool hat(AtspiAccessible* a, AtspiStateType zustand) {
    AtspiStateSet* menge = atspi_accessible_get_state_set(a);
    if (!menge) return false;
    const bool ja = atspi_state_set_contains(menge, zustand);
    g_object_unref(menge);
    return ja;
}

} // namespace AtspiGriff
