#pragma once

#include "Plattform/Tastenlauscher.h"

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

struct _XDisplay;

// The X11 key listener: a thread with its own Display* that reads XInput 2 raw key
// events on the root window (all master devices) and holds passive XIGrabKeycode grabs
// (with the Caps Lock and Num Lock variants) for the keys the rules claim. A grab that
// another client already holds is logged and its hotkey stays off; the rest works. New
// rules and switches take effect at their place in the server's event order: a key pressed
// before a change goes by the old ones, one pressed after it by the new ones, however late
// the thread reads them. starte() and every change return only once the thread has read
// the change's mark and the server holds the grabs it asked for, so whatever is reported
// after them (the "aktiv" line, a saved hotkey) already works.
class X11Tastenlauscher final : public Tastenlauscher {
    Q_OBJECT
public:
    // display: X display name; empty means $DISPLAY. eigeneEingabe outlives the listener.
    explicit X11Tastenlauscher(EigeneEingabe& eigeneEingabe, QByteArray display = {},
                               QObject* parent = nullptr);
    ~X11Tastenlauscher() override;

    bool starte() override;
    void setzeRegeln(std::vector<HotkeyRegel> regeln) override;
    void setzeLockPerTaste(bool an) override;
    void setzeAn(bool an) override;
    void setzeGameMode(bool an) override;
    void setzeBildschirmGesperrt(bool gesperrt) override;

    // Test hooks: passive grabs held now (-1 before the thread first set them up), and raw
    // key events handled so far (whatever came of them); tests wait on these.
    int anzahlGriffe() const { return anzahlGriffe_.load(); }
    quint64 verarbeitet() const { return verarbeitet_.load(); }

private slots:
    void leereEingang();

private:
    struct Faden; // the listener thread's X11 state
    friend struct Faden;

    // The rules and switches of one change, numbered in the order they were asked for.
    struct Stand {
        quint64 nummer = 0;
        std::shared_ptr<const std::vector<HotkeyRegel>> regeln;
        bool lockPerTaste = false;
        bool stumm = false;
        bool gesperrt = false;
    };

    void setzeFlag(std::atomic<bool>& flag, bool wert);
    // The rules and switches as they are now, under a new number; markenSperre_ held.
    Stand jetzt();
    // Marks a change in the server's event order and, once the thread runs, returns when it
    // has taken the change with its grabs in place; without a connection for marks the
    // thread is woken instead.
    void geaendert();
    // Listener thread: every change asked for up to `stand` is taken and the server has the
    // grabs.
    void bestaetige(quint64 stand);
    void wecke();
    void laufe();
    bool stumm() const;
    void melde(QList<HotkeyAktion> aktionen);

    EigeneEingabe& eigeneEingabe_;
    QByteArray displayName_;

    std::mutex sperre_;
    std::shared_ptr<const std::vector<HotkeyRegel>> regeln_; // guarded by sperre_

    // Reports travel through a queue of our own; the queued call only says "look", so the
    // hand-over is synchronised by a mutex that every tool can see.
    struct Meldung {
        QList<HotkeyAktion> aktionen; // empty: Escape
    };
    std::mutex eingangSperre_;
    std::deque<Meldung> eingang_; // guarded by eingangSperre_

    std::atomic<bool> an_{true};
    std::atomic<bool> gameMode_{false};
    std::atomic<bool> gesperrt_{false};
    std::atomic<bool> lockPerTaste_{false};
    std::atomic<bool> ende_{false};
    std::atomic<int> anzahlGriffe_{-1};
    std::atomic<quint64> verarbeitet_{0};

    std::mutex markenSperre_;
    _XDisplay* marken_ = nullptr; // guarded by markenSperre_
    unsigned long konfigMarke_ = 0;
    std::deque<Stand> markiert_; // marked, not yet read by the thread; guarded by markenSperre_
    quint64 angefragt_ = 0;      // changes numbered so far; guarded by markenSperre_
    std::mutex standSperre_;
    std::condition_variable standGeaendert_;
    quint64 uebernommen_ = 0; // guarded by standSperre_

    int weckFd_ = -1;
    std::unique_ptr<Faden> faden_;
    std::thread thread_;
};
