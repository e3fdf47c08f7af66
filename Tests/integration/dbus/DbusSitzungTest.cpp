/*
 * Checks the private session bus that other tests can run on. While a DbusSitzung lives, the
 * environment variable points to its bus; once it is destroyed, the old value is back and the bus
 * no longer answers. The keyring service appears only after an explicit start, and only on the bus
 * of that session.
 */
#include "Hilfen/DbusSitzung.h"

#include <QDBusConnectionInterface>
#include <QUuid>

#include <gtest/gtest.h>

namespace {
bool erreichbar(const QString& adresse) {
    // Qt keeps connections by name and would return an existing one for a known name, so a fresh
    // name forces a real attempt to connect.
    const QString name = QUuid::createUuid().toString(QUuid::Id128);
    const bool ja = QDBusConnection::connectToBus(adresse, name).isConnected();
    QDBusConnection::disconnectFromBus(name);
    return ja;
}
} // namespace

TEST(DbusSitzung, PrivaterBusMitSchluesselbundUndAufraeumen) {
    const QByteArray vorher = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Declared outside the block, because the address is tried again after the session has ended.
    QString adresse;
    {
        DbusSitzung sitzung;
        ASSERT_TRUE(sitzung.laeuft());
        adresse = sitzung.adresse();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), adresse.toUtf8());
        EXPECT_TRUE(erreichbar(adresse));
        // Nothing is activated on demand: no Secret Service until the test starts one.
        EXPECT_FALSE(sitzung.verbindung()
                         .interface()
                         ->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))
                         .value());
        ASSERT_TRUE(sitzung.starteSchluesselbund());
        EXPECT_TRUE(sitzung.verbindung()
                        .interface()
                        ->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))
                        .value());
    }
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), vorher);
    EXPECT_FALSE(erreichbar(adresse));
}

TEST(DbusSitzung, ZweiSitzungenSindGetrennt) {
    DbusSitzung a, b;
    ASSERT_TRUE(a.laeuft());
    ASSERT_TRUE(b.laeuft());
    EXPECT_NE(a.adresse(), b.adresse());
    ASSERT_TRUE(a.starteSchluesselbund());
    EXPECT_FALSE(b.verbindung()
                     .interface()
                     ->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))
                     .value());
}
