#pragma once

#include <QString>

// Gives the test process private XDG folders (config, state, cache, runtime; 0700) so
// no test touches the user's files or another test's. Call before QApplication exists.
namespace TestUmgebung {
void richteEin();
QString wurzel(); // the private folder all XDG folders live in
} // namespace TestUmgebung
