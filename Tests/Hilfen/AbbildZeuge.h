#pragma once

#include <QList>
#include <QtGlobal>

#include <memory>

// An outside X client that records each time the server maps or unmaps a window, in the
// server's order, on a connection and a thread of its own (StructureNotify events), so a
// window that goes for a few milliseconds is not missed by polling.
class AbbildZeuge {
public:
    // Starts watching; what the window was before is not recorded.
    explicit AbbildZeuge(quint64 fenster);
    ~AbbildZeuge();
    AbbildZeuge(const AbbildZeuge&) = delete;
    AbbildZeuge& operator=(const AbbildZeuge&) = delete;

    bool beobachtet() const;
    // The changes seen so far, in order: true mapped, false unmapped.
    QList<bool> wechsel() const;
    // Until at least `anzahl` changes were seen.
    bool warteAufWechsel(qsizetype anzahl, int maxMs) const;

private:
    struct Zustand;
    std::unique_ptr<Zustand> z_;
};
