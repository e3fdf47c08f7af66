#pragma once

#include <QString>

#include <stdexcept>

// A tool server whose process could not be launched at all.
struct MCPStartFehler : std::runtime_error {
    explicit MCPStartFehler(const QString& grund)
        : std::runtime_error(grund.toStdString()) {}
};
