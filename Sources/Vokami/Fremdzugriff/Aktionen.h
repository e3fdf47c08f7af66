#pragma once

#include "Plattform/Tastenergebnis.h"
#include "Vokami/Fremdzugriff/Fensterfoto.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>

#include <chrono>
#include <optional>

struct Fremdzugriff;

// The action path's services: copying the front application's selection, and a compact
// screenshot of its window for a vision request. Main thread.
namespace Aktionen {

// Ctrl+C (Ctrl+Shift+C in terminals, where Ctrl+C would interrupt the program).
Zusage<Tastenergebnis> simuliereCmdC(Fremdzugriff& z);

// The selected text of the front application, or "". Copies it with Ctrl+C and waits up
// to `frist` for the clipboard to change. The clipboard is touched only when the copy
// changed it, and then gets back exactly what it held, every format.
QCoro::Task<QString> auswahlText(Fremdzugriff& z,
                                 std::chrono::milliseconds frist = std::chrono::milliseconds(140));

// The largest visible window (wider than 50 px) of the front application, else the
// primary screen, as the screen shows it at the call (the task starts at once): what the
// caller shows after it is not in the picture. Null on failure (logged).
QCoro::Task<QImage> screenshot(Fremdzugriff& z);

// screenshot() as JPEG (quality 50); nothing when there is no image or the JPEG is under
// 8000 bytes (a blank or tiny capture is no use to a vision request).
QCoro::Task<std::optional<QByteArray>> fensterShotKompakt(Fremdzugriff& z);
// The same, saying which of the two it was when there is nothing.
QCoro::Task<Fensterfoto> fensterfoto(Fremdzugriff& z);

// JPEG encoding by the rules above; off the main thread.
std::optional<QByteArray> kompakt(const QImage& bild);

} // namespace Aktionen
