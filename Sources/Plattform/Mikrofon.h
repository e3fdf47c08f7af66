#pragma once

#include <QString>

// An input device as the settings offer it: `uid` is stable across restarts and
// reconnections (on Linux the sound server's source name) and is what "mikrofonUID"
// stores.
struct Mikrofon {
    QString uid;
    QString name;
    bool operator==(const Mikrofon&) const = default;
};
