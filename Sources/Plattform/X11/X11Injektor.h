#pragma once

#include "Plattform/Injektor.h"
#include "Plattform/X11/XTestTipper.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class EigeneEingabe;
struct _XDisplay;

// The injector thread: its own X connection and one FIFO of jobs. Jobs run one after
// another; each job's promise is fulfilled after XSync, i.e. once the X server has the
// keys. The listener is told (EigeneEingabe) while a job runs. A job that takes text back
// (nurZumZiel) first waits until the user holds no key.
class X11Injektor final : public Injektor {
public:
    struct Optionen {
        XTestTipper::Optionen tipper;
        // Our spare-key symbols stay mapped this long after the last job, so a streamed
        // text does not remap for every piece.
        std::chrono::milliseconds aufraeumenNach{400};
        // A job that takes text back waits at most this long for the user to let go of
        // every key, then sends anyway.
        std::chrono::milliseconds loslassenFrist{3000};
        QString display; // empty: $DISPLAY
    };

    X11Injektor(EigeneEingabe& eigeneEingabe, Optionen optionen);
    ~X11Injektor() override;

    bool bereit() const override { return bereit_; }
    Zusage<Tastenergebnis> reiheEin(Tastenauftrag auftrag) override;

private:
    struct Eintrag {
        Tastenauftrag auftrag;
        Zusage<Tastenergebnis> zusage;
    };

    void laufe();
    // Taking text back with a key still held goes wrong: a held Shift makes Ctrl+Z a redo,
    // a held Ctrl makes Backspace delete words (a key held on the user's own keyboard
    // cannot be released from here), and while a grabbed hotkey key is down its grab
    // takes our keys. Such a job waits until no key is down.
    void warteAufLosgelassen();
    // The X round trips a job needs before its keys (keyboard state, active window) and
    // its target check; false when the job must not send.
    bool bereiteVor(XTestTipper& tipper, const Tastenauftrag& auftrag, Tastenergebnis& ergebnis);
    void sende(XTestTipper& tipper, const Tastenauftrag& auftrag, Tastenergebnis& ergebnis);
    // Sets one of EigeneEingabe's marks in the server's event order.
    void markiere(unsigned long marke);

    EigeneEingabe& eigeneEingabe_;
    Optionen optionen_;
    _XDisplay* d_ = nullptr;
    bool bereit_ = false;
    quint64 letztesZiel_ = 0; // injector thread only
    unsigned long beginnMarke_ = 0, endeMarke_ = 0;

    std::mutex sperre_;
    std::condition_variable signal_;
    std::deque<Eintrag> schlange_;
    bool ende_ = false;
    std::thread faden_;
};
