#pragma once

#include <QNetworkInformation>
#include <QObject>

#include <atomic>

// The last known network reachability, as one flag: a recording does not start while
// offline, and a failed dictation is classified with it. True until the first report,
// and for good when the system offers no reachability backend (then a request simply
// fails on its own). Readable from any thread.
class Netzwerk : public QObject {
    Q_OBJECT
public:
    // Created on first use, which starts the monitoring; never destroyed.
    static Netzwerk& geteilt();

    // Start-up touches the shared instance through this so monitoring runs from the start.
    void starte() {}
    bool istOnline() const { return online_.load(std::memory_order_acquire); }

    // One report of the system's monitor. Only a lost network counts as offline: an
    // unknown state or a network without a confirmed internet route may still reach
    // the service.
    void melde(QNetworkInformation::Reachability erreichbarkeit);

    // An instance without a monitor (tests feed it reports through melde()).
    Netzwerk() = default;

private:
    void beobachte();

    std::atomic<bool> online_{true};
};
