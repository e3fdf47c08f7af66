/*
 * Swaps the clipboard content for a text to paste and restores it when the count of pending loans
 * reaches zero.
 */
#include "Vokami/Fremdzugriff/AblageLeihe.h"

#include "Plattform/Zwischenablage.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

AblageLeihe::AblageLeihe(Zwischenablage& ablage)
    : ablage_(ablage) {}

bool AblageLeihe::haeltUnserenText() const {
    // Ownership alone would also hold for a different text set by this program, so the text is
    // compared as well.
    return ablage_.gehoertUns() && ablage_.text() == unserText_;
}

bool AblageLeihe::verleihe(const QString& text) {
    // A pending loan's saved content stays the original, unless the user copied since.
    if (!gesichert_ || !haeltUnserenText()) {
        // Reading comes before setzeText, and an incomplete read returns before any member
        // changes.
        AblageInhalt jetzt = ablage_.lies();
        if (!jetzt.vollstaendig) {
            log().schreibe(QStringLiteral("Zwischenablage: Inhalt zu groß zum Sichern"));
            return false;
        }
        gesichert_ = std::move(jetzt);
    }
    ablage_.setzeText(text);
    unserText_ = text;
    ++ausstehend_;
    return true;
}

void AblageLeihe::gibZurueck() {
    // After ueberlasse loans may still be counted with nothing saved; their ends then only count
    // down.
    if (ausstehend_ > 0) --ausstehend_;
    if (ausstehend_ > 0 || !gesichert_) return;
    if (haeltUnserenText())
        ablage_.setze(*gesichert_);
    else
        log().schreibe(QStringLiteral("Zwischenablage: inzwischen neu belegt, bleibt so"));
    gesichert_.reset();
}

void AblageLeihe::ueberlasse(const QString& text) {
    ablage_.setzeText(text);
    unserText_ = text;
    gesichert_.reset();
}
