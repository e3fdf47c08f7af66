#pragma once

#include <QString>

// Decodes, fragment by fragment, the string value of the "text" key of a JSON object
// that arrives in pieces (the arguments of a streamed tool call), so the answer can be
// shown while the model still writes it. Escapes cut between fragments are completed by
// the next one; an escaped surrogate pair gives its one character, a lone surrogate
// U+FFFD. One instance per object; there is no way back from finished.
class TextFeldStrom {
public:
    // The newly decoded characters of the value; empty when nothing new is available,
    // and always after the value has ended.
    QString fuettere(const QString& fragment);

private:
    QString verarbeite(const QString& eingabe);

    QString kopf_; // gathered before the value's start was found
    bool imText_ = false;
    bool fertig_ = false;
    QString anhaengig_; // an escape (or half a character) cut at the end of a fragment
};
