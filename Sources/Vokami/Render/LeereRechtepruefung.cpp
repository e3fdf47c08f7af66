/*
 * Coroutines without a single co_await, so they finish without suspending and yield a
 * default-constructed finding or false.
 */
#include "Vokami/Render/LeereRechtepruefung.h"

QCoro::Task<Systembefund> LeereRechtepruefung::pruefe() {
    co_return Systembefund{};
}

QCoro::Task<bool> LeereRechtepruefung::hebeStummAuf() {
    co_return false;
}

QCoro::Task<bool> LeereRechtepruefung::schalteLesenEin() {
    co_return false;
}

bool LeereRechtepruefung::oeffneToneinstellungen() {
    return false;
}
