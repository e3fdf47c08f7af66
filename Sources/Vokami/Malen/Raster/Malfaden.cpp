/*
 * Blocks the caller until the painting is done, either inline or through a short-lived
 * Vorausmaler.
 */
#include "Vokami/Malen/Raster/Malfaden.h"

#include "Vokami/Malen/Raster/Vorausmaler.h"

#include <QThread>
#include <QThreadPool>

namespace Malfaden {

void male(const std::function<void()>& malen) {
    QThreadPool* pool = QThreadPool::globalInstance();
    // Without a pool malen runs inline, as does a nested call from a pool thread.
    if (!pool || pool->contains(QThread::currentThread())) {
        malen();
        return;
    }
    Vorausmaler faden;
    faden.beginne(malen);
    faden.warte();
}

} // namespace Malfaden
