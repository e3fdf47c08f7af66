#include "VokamiCore/Grundlagen/Netzwerk.h"

#include <QCoreApplication>
#include <QThread>

Netzwerk& Netzwerk::geteilt() {
    static Netzwerk* instanz = [] {
        auto* n = new Netzwerk;
        n->beobachte();
        return n;
    }();
    return *instanz;
}

void Netzwerk::melde(QNetworkInformation::Reachability erreichbarkeit) {
    online_.store(erreichbarkeit != QNetworkInformation::Reachability::Disconnected,
                  std::memory_order_release);
}

void Netzwerk::beobachte() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return; // no event loop to report into
    // The monitor lives on the main thread, whichever thread asked first.
    moveToThread(app->thread());
    QMetaObject::invokeMethod(this, [this] {
        // Linux offers NetworkManager or GLib's monitor; take whichever loads.
        if (!QNetworkInformation::loadDefaultBackend() &&
            !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            return;
        QNetworkInformation* info = QNetworkInformation::instance();
        if (!info) return;
        connect(info, &QNetworkInformation::reachabilityChanged, this, &Netzwerk::melde);
        melde(info->reachability());
    });
}
