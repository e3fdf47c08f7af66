#pragma once

#include "VokamiCore/Agent/Aktionskontext.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>

struct Fremdzugriff;

// The selected text a dictation may edit, read while the recording starts. First the
// focused element's selection over the accessibility bus; when that finds none (no
// focused element, an element without a selection, no bus), the selection copied with
// the keyboard, the clipboard restored. The same road whatever the insertion mode. Main
// thread.
namespace Markierung {

// How long the copy waits for the clipboard to change: it runs beside the recording, so a
// slow application may take its time.
inline constexpr std::chrono::milliseconds kopierFrist{1000};

// "" when nothing is selected. nochGewollt, when set, is asked before the keyboard copy: a
// Ctrl+C sent after the dictation is over would land in whatever the user went on to.
QCoro::Task<QString> lies(Fremdzugriff& z, std::function<bool()> nochGewollt = {});

// What an action applies to: the focused element's selection or text, else the selection
// copied with the keyboard; nothing when there is none.
QCoro::Task<Aktionskontext> fuerAktion(Fremdzugriff& z);

// Before a replacement of `kontext` is pasted: makes what it came from the selection the
// paste replaces. A selection is left as it is; a field's whole text is selected through
// the accessibility bus, and counts once the field reports exactly that text selected.
// False when that cannot be made (the field changed, is read-only, or its toolkit refused):
// pasting then would put the new text beside the old.
QCoro::Task<bool> waehleZumErsetzen(Fremdzugriff& z, Aktionskontext kontext);

} // namespace Markierung
