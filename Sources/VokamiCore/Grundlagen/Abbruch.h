#pragma once

#include <exception>

// Thrown when the caller's stop token ended an operation. Callers end quietly on it:
// no log line, no message.
struct Abbruch : std::exception {
    const char* what() const noexcept override { return "abgebrochen"; }
};
