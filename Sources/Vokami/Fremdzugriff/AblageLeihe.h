#pragma once

#include "Plattform/AblageInhalt.h"

#include <optional>

class Zwischenablage;

// Lends the clipboard to pastes and gives the user's content back afterwards, with
// every format it had. Main thread only.
//
// Overlapping pastes share one saved content: only the end of the last pending loan puts
// it back. Nothing goes back once the clipboard no longer holds our text, so a copy the
// user made in between always wins.
class AblageLeihe {
public:
    explicit AblageLeihe(Zwischenablage& ablage);

    // Puts the text on the clipboard for one paste, saving the user's content first unless
    // an earlier loan already holds it. False: that content is too big to save whole, and
    // the clipboard was left alone.
    bool verleihe(const QString& text);
    // One loan ends; the last one puts the saved content back while our text is there.
    void gibZurueck();
    // The text is meant to stay (clipboard mode, no paste possible): pending loans end
    // without putting anything back.
    void ueberlasse(const QString& text);

    int ausstehend() const { return ausstehend_; }

private:
    bool haeltUnserenText() const;

    Zwischenablage& ablage_;
    std::optional<AblageInhalt> gesichert_;
    int ausstehend_ = 0;
    QString unserText_;
};
