#pragma once

#include "Plattform/AblageInhalt.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <QtGlobal>

#include <memory>

// The system clipboard (X11 CLIPBOARD selection). Main thread only.
class Zwischenablage {
public:
    virtual ~Zwischenablage() = default;
    virtual AblageInhalt lies() const = 0; // every format, up to AblageInhalt::obergrenze
    virtual QString text() const = 0;
    virtual void setze(const AblageInhalt& inhalt) = 0; // empty content clears it
    virtual void setzeText(const QString& text) = 0;
    // Whether this process still owns the clipboard, i.e. nobody copied since we set it.
    virtual bool gehoertUns() const = 0;
    // Counts every change of the clipboard, ours and other programs'.
    virtual quint64 stand() const = 0;
    // Counts the times another program fetched content we set (a format's data, not the
    // list of formats): a paste has taken our text once this moved.
    virtual quint64 abrufe() const = 0;
    // Fulfilled once `abrufe` has passed `seit`: at once if it has, else when the next fetch
    // has been answered. Never fulfilled where fetches cannot be seen; wait with a limit.
    virtual Zusage<bool> abgerufenNach(quint64 seit) = 0;
};

// Linux: QtZwischenablage over QClipboard.
std::unique_ptr<Zwischenablage> erzeugeZwischenablage();
