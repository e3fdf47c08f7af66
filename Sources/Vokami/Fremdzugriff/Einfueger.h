#pragma once

#include "Plattform/Tastenergebnis.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <QCoro/QCoroTask>
#include <QString>

// Text into the focused application, as the coordinator, the panels and the agent's tools
// use it. Taking text back (Backspace, undo) only reaches the window named, so nothing is
// deleted in a window the user moved to meanwhile. Main thread.
class Einfueger {
public:
    virtual ~Einfueger() = default;

    // Paste (clipboard mode decides whether the user's clipboard comes back).
    virtual QCoro::Task<Tastenergebnis> fuegeEin(QString text, bool behalten) = 0;
    virtual Zusage<Tastenergebnis> tippe(const QString& text) = 0;
    virtual Zusage<Tastenergebnis> loescheZeichen(int anzahl, quint64 zielFenster) = 0;
    virtual Zusage<Tastenergebnis> simuliereCmdZ(quint64 zielFenster) = 0;
    // Synthetic keys can reach other applications (X11 session with XTEST).
    virtual bool vertraut() const = 0;
};
