/*
 * Swaps TZ for the object's lifetime, calling tzset after each change so the C library rereads it.
 */
#include "Zeitzone.h"

#include <QtGlobal>

#include <ctime>

Zeitzone::Zeitzone(const char* zone)
    : hatteWert_(qEnvironmentVariableIsSet("TZ"))
    , vorher_(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
}

Zeitzone::~Zeitzone() {
    if (hatteWert_)
        qputenv("TZ", vorher_);
    else
        qunsetenv("TZ");
    tzset();
}
