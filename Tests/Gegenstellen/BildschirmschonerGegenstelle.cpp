/*
 * Puts a screen saver service on a D-Bus bus for as long as the object lives. setzeAktiv pushes
 * changes as a signal, while GetActive answers polls and counts them.
 */
#include "BildschirmschonerGegenstelle.h"

namespace {
const QString dienst = QStringLiteral("org.freedesktop.ScreenSaver");
}

BildschirmschonerGegenstelle::BildschirmschonerGegenstelle(const QString& adresse, bool aktiv)
    : bus_(QDBusConnection::connectToBus(adresse, QStringLiteral("bildschirmschoner-gegenstelle")))
    , aktiv_(aktiv) {
    // Object first, name last: a client that sees the service name appear can call it at once. The
    // first failing step stops the chain and leaves registriert_ false.
    registriert_ =
        bus_.isConnected() &&
        bus_.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
        bus_.registerService(dienst);
}

BildschirmschonerGegenstelle::~BildschirmschonerGegenstelle() {
    bus_.unregisterService(dienst);
    bus_.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    QDBusConnection::disconnectFromBus(QStringLiteral("bildschirmschoner-gegenstelle"));
}

void BildschirmschonerGegenstelle::setzeAktiv(bool aktiv) {
    aktiv_ = aktiv;
    // Emitted even when the value stays the same.
    emit ActiveChanged(aktiv);
}

bool BildschirmschonerGegenstelle::GetActive() {
    ++anfragen_;
    return aktiv_;
}
