#pragma once

#include "Plattform/Tastenlauscher.h"

#include <QByteArray>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// The X11 key listener: a thread with its own Display* that reads XInput 2 raw key
// events on the root window (all master devices) and holds passive XIGrabKeycode grabs
// (with the Caps Lock and Num Lock variants) for the keys the rules claim. A grab that
// another client already holds is logged and its hotkey stays off; the rest works.
class X11Tastenlauscher final : public Tastenlauscher {
    Q_OBJECT
public:
    // display: X display name; empty means $DISPLAY.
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

private:
    struct Faden; // the listener thread's X11 state
    friend struct Faden;

    void setzeFlag(std::atomic<bool>& flag, bool wert);
    void wecke();
    void laufe();
    bool stumm() const;
    void melde(QList<HotkeyAktion> aktionen);
    void meldeEscape();

    EigeneEingabe& eigeneEingabe_;
    QByteArray displayName_;

    std::mutex sperre_;
    std::shared_ptr<const std::vector<HotkeyRegel>> regeln_; // guarded by sperre_

    std::atomic<bool> an_{true};
    std::atomic<bool> gameMode_{false};
    std::atomic<bool> gesperrt_{false};
    std::atomic<bool> lockPerTaste_{false};
    std::atomic<bool> ende_{false};
    std::atomic<int> anzahlGriffe_{-1};
    std::atomic<quint64> verarbeitet_{0};

    int weckFd_ = -1;
    std::unique_ptr<Faden> faden_;
    std::thread thread_;
};
