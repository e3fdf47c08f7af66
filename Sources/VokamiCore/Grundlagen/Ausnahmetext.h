#pragma once

#include <QString>

#include <exception>

// What a caught exception says, for log lines: `what()` of a standard exception, else
// "unbekannter Fehler". Never throws.
namespace Ausnahmetext {

QString von(const std::exception_ptr& fehler);

} // namespace Ausnahmetext
