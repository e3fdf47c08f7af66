#include "Plattform/Unix/Prozessende.h"

#include <cstdio>
#include <cstdlib>

void Prozessende::ohneBibliotheksabbau(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}
