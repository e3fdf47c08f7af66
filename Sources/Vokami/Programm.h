#pragma once

#include <memory>

class QApplication;

// Start-up of the application: single instance, settings, then the pieces that exist.
class Programm {
public:
    // Returns the process exit code.
    static int laufe(int argc, char** argv);
};
