#pragma once

#include "Plattform/Unix/Kernort.h"

#include <QString>

#include <utility>

// An entry that passed the file tools' path gate (Pfadtor), the only maker of one: a path
// or name without control characters, looked up by the kernel, neither a protected place
// nor in one. Whatever acts on it acts through the descriptors the gate checked: the folder
// held open and, when the entry exists, the entry itself. `fragen`: it is a hidden entry of
// the home folder, or lies in one, so the user sees its path in a question before any tool
// reads or changes it, whatever the confirmation setting.
class GepruefterOrt {
public:
    const Kernort& ort() const { return ort_; }
    const QString& pfad() const { return ort_.pfad; }
    const QString& name() const { return ort_.name; }
    int ordnerFd() const { return ort_.ordnerFd(); }
    int fd() const { return ort_.fd(); }
    bool da() const { return ort_.da; }
    bool fragen() const { return fragen_; }

private:
    friend class Pfadtor;
    GepruefterOrt(Kernort ort, bool fragen)
        : ort_(std::move(ort))
        , fragen_(fragen) {}

    Kernort ort_;
    bool fragen_ = false;
};
