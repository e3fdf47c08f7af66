#pragma once

#include <QString>

// A network namespace of the test process's own, with its loopback up and the default route
// on it (a connected network, as far as the program can tell): ports that the program under
// test must use as they are (a local provider's fixed port) are free there, whatever else
// runs on the machine. Everything the test starts afterwards shares it.
namespace EigenesNetz {

// "" when the process now has its own network; else why not (needs root, as the mounts of
// other tests do).
QString betrete();

} // namespace EigenesNetz
