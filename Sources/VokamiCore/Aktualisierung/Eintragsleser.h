#pragma once

#include <QtGlobal>

// Reads the bytes of one archive entry in pieces. Not thread-safe; one reader at a time.
class Eintragsleser {
public:
    virtual ~Eintragsleser() = default;
    // Up to `max` bytes into `puffer`; 0 at the end, -1 on a damaged entry.
    virtual qint64 lies(char* puffer, qint64 max) = 0;
};
