#pragma once

#include "Plattform/FokusElement.h"
#include "VokamiCore/Agent/Aktionskontext.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

struct Fremdzugriff;

// What the user works on in the front application, read through the accessibility bus:
// the focused element's selection, else its text. Only reads. Main thread; the reads
// themselves run on the accessibility worker.
namespace AXKontext {

// The selected text of the focused element, else its whole text, else nothing; saying
// which of the two it is.
QCoro::Task<Aktionskontext> kontext(Fremdzugriff& z);
// The selected text, trying harder (asks toolkits to expose their trees, tries again
// after 0.35 s); "" when none is found (the reason is logged).
QCoro::Task<QString> auswahl(Fremdzugriff& z);

// Every read goes through here: a selection or text of nothing but placeholders of
// embedded objects (Zeichen::nurPlatzhalter) reads as "".
QCoro::Task<std::optional<FokusElement>> fokussiertesElement(Fremdzugriff& z);
QCoro::Task<QString> diagnose(Fremdzugriff& z);

} // namespace AXKontext
