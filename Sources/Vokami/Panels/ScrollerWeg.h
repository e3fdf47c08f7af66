#pragma once

class QAbstractScrollArea;

// Hides the scroll bars of a scrolled list that still scrolls by wheel and keys.
namespace ScrollerWeg {

// A null area changes nothing.
void anwenden(QAbstractScrollArea* bereich);

} // namespace ScrollerWeg
