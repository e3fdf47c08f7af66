#pragma once

#include "VokamiCore/Grundlagen/Zusage.h"

#include <QtGlobal>

#include <map>
#include <mutex>

// Reads of one application that are queued or running. Whoever asks while one is
// pending gets its promise: a slow tree must not pile up reads that nobody waits for
// any more, each behind the last.
template <typename T> class LaufendeLesungen {
public:
    // The pending read for this application, or a new one that `starte` queues.
    template <typename Starte> Zusage<T> fuer(qint64 pid, Starte starte) {
        Zusage<T> neu;
        {
            std::lock_guard lock(sperre_);
            const auto [it, eingefuegt] = offen_.try_emplace(pid, neu);
            if (!eingefuegt) return it->second;
        }
        starte(neu);
        return neu;
    }

    // Called by the read when it is done; later callers start a fresh one.
    void erledigt(qint64 pid, const Zusage<T>& zusage, T wert) {
        {
            std::lock_guard lock(sperre_);
            offen_.erase(pid);
        }
        zusage.erfuelle(std::move(wert));
    }

private:
    std::mutex sperre_;
    std::map<qint64, Zusage<T>> offen_;
};
