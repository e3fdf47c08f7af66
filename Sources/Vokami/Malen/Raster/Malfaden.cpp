#include "Vokami/Malen/Raster/Malfaden.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <exception>

namespace Malfaden {

void male(const std::function<void()>& malen) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool || pool->contains(QThread::currentThread())) {
        malen();
        return;
    }
    QSemaphore fertig;
    std::exception_ptr fehler;
    // A reserved thread runs at once even when long jobs fill the pool.
    pool->reserveThread();
    pool->startOnReservedThread([&] {
        try {
            malen();
        } catch (...) {
            fehler = std::current_exception();
        }
        fertig.release();
    });
    fertig.acquire();
    if (fehler) std::rethrow_exception(fehler);
}

} // namespace Malfaden
