#pragma once

#include "VokamiCore/Texte/Handbuch/HandbuchAbschnitt.h"

#include <initializer_list>

// The editions are written as plain UTF-8 text tables and turned into sections once.
namespace HandbuchBau {

struct Eintrag {
    const char* beispiel; // nullptr: no example
    const char* text;
};

struct Abschnitt {
    const char* symbol;
    const char* titel;
    std::initializer_list<Eintrag> eintraege;
};

QList<HandbuchAbschnitt> baue(std::initializer_list<Abschnitt> abschnitte);

} // namespace HandbuchBau
