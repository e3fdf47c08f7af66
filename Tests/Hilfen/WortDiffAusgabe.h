#pragma once

#include "VokamiCore/Verarbeitung/WortDiff.h"

#include <ostream>

// Readable failure messages for diff segments in GoogleTest: {"text" entfernt}.
namespace WortDiff {

inline void PrintTo(const Segment& s, std::ostream* os) {
    const char* art = s.art == Art::gleich     ? "gleich"
                      : s.art == Art::entfernt ? "entfernt"
                                               : "eingefuegt";
    *os << "{\"" << s.text.toStdString() << "\" " << art << '}';
}

} // namespace WortDiff
