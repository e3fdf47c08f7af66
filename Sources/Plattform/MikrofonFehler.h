#pragma once

#include <stdexcept>
#include <string>

// The capture could not start; what() is a German description for the log.
class MikrofonFehler : public std::runtime_error {
public:
    explicit MikrofonFehler(const std::string& beschreibung)
        : std::runtime_error(beschreibung) {}
};
