/*
 * The semaphore orders the two threads: the job stores any exception before it releases, and warte
 * reads fehler_ only after acquiring.
 */
#include "Vokami/Malen/Raster/Vorausmaler.h"

#include <QThreadPool>

Vorausmaler::~Vorausmaler() {
    try {
        warte();
    } catch (...) {
        // Nobody is left to take the failure of a painting nobody will show.
    }
}

void Vorausmaler::beginne(std::function<void()> malen) {
    // A failure of the previous painting is thrown here, before the new one is stored or started.
    warte();
    malen_ = std::move(malen);
    fehler_ = nullptr;
    offen_ = true;
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->reserveThread();
    pool->startOnReservedThread([this] {
        try {
            malen_();
        } catch (...) {
            fehler_ = std::current_exception();
        }
        fertig_.release();
    });
}

bool Vorausmaler::warte() {
    if (!offen_) return false;
    fertig_.acquire();
    // Reset before the rethrow, so a failure is reported once and the object can begin again.
    offen_ = false;
    malen_ = nullptr;
    if (fehler_) std::rethrow_exception(std::exchange(fehler_, nullptr));
    return true;
}
