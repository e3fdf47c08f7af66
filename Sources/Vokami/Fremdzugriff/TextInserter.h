#pragma once

#include "Plattform/Tastenergebnis.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <QCoro/QCoroTask>
#include <QString>

struct Fremdzugriff;

// Puts text into whatever application has the keyboard focus, from the outside, with
// synthetic keys. Typing, deleting and undo may be queued from any thread; the injector
// runs them in order. Taking text back (Backspace, undo) only reaches the window that
// received our last text, or the one named.
namespace TextInserter {

// From setting the clipboard to Ctrl+V: the application must find our text there.
inline constexpr int bisEinfuegenMs = 15;

// Pastes through the clipboard (Ctrl+V; Ctrl+Shift+V in terminals; typed where a
// terminal cannot paste the clipboard). Unless the text is to stay on the clipboard
// (behalten, clipboard mode, or no paste possible) the user's content comes back 0.6 s
// after the paste. Main thread. The result says whether the text was delivered and
// where; when not, the text is on the clipboard for the user to paste.
QCoro::Task<Tastenergebnis> fuegeEin(Fremdzugriff& z, QString text, bool behalten,
                                     bool zwischenablageModus);

Zusage<Tastenergebnis> tippe(Fremdzugriff& z, const QString& text);
// anzahl = characters as the application counts them (grapheme clusters).
Zusage<Tastenergebnis> loescheZeichen(Fremdzugriff& z, int anzahl, quint64 zielFenster = 0);
Zusage<Tastenergebnis> simuliereCmdZ(Fremdzugriff& z, quint64 zielFenster = 0);

// The diagnostic line written before every paste.
QString diagnosezeile(const QString& frontKlasse);

} // namespace TextInserter
