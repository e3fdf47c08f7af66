#pragma once

#include <QString>

#include <exception>

// The error line of the account forms: the service's own text where there is one, else
// "login.netzfehler" (an answer that was not HTTP) or "login.fehler" (everything else,
// being offline included).
namespace Fehlertext {
QString fuer(const std::exception_ptr& fehler);
} // namespace Fehlertext
