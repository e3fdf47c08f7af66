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
// keys. The listener is told (EigeneEingabe) while a job runs.
class X11Injektor final : public Injektor {
public:
    struct Optionen {
        XTestTipper::Optionen tipper;
        // Our spare-key symbols stay mapped this long after the last job, so a streamed
        // text does not remap for every piece.
        std::chrono::milliseconds aufraeumenNach{400};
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
    // The X round trips a job needs before its keys (keyboard state, active window) and
    // its target check; false when the job must not send.
    bool bereiteVor(XTestTipper& tipper, const Tastenauftrag& auftrag, Tastenergebnis& ergebnis);
    void sende(XTestTipper& tipper, const Tastenauftrag& auftrag, Tastenergebnis& ergebnis);

    EigeneEingabe& eigeneEingabe_;
    Optionen optionen_;
    _XDisplay* d_ = nullptr;
    bool bereit_ = false;
    quint64 letztesZiel_ = 0; // injector thread only

    std::mutex sperre_;
    std::condition_variable signal_;
    std::deque<Eintrag> schlange_;
    bool ende_ = false;
    std::thread faden_;
};
