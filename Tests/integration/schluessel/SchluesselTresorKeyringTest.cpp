/*
 * Runs the process-wide key store SchluesselTresor against a real Secret Service daemon and checks
 * the outcome on two paths: through the store's own calls and by raw D-Bus requests to the daemon.
 * The fixture brings up the bus, then the daemon, then installs a fresh backend; swapping in
 * another backend with vergiss() makes the next read come from the keyring. The installed backend
 * is shared by the whole process, so the tests take it out again at their end. The last test
 * leaves the daemon out and expects refusals.
 */
#include "VokamiCore/Einstellungen/SchluesselTresor.h"

#include "Hilfen/DbusSitzung.h"
#include "Plattform/Schluessel/SecretServiceSpeicher.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

namespace {

const QString dienst = QString::fromLatin1(SchluesselTresor::dienst);

// The key store against a real gnome-keyring on a private session bus.
class SchluesselTresorKeyring : public ::testing::Test {
protected:
    // The order matters: the daemon needs the running bus, and the backend is created once there
    // is a daemon to talk to. A failed ASSERT here skips the test body, while TearDown() still
    // runs.
    void SetUp() override {
        ASSERT_TRUE(sitzung.laeuft());
        schluesselbund = sitzung.starteSchluesselbund();
        ASSERT_TRUE(schluesselbund);
        SchluesselTresor::installiere(erzeugeGeheimnisSpeicher());
    }
    // Runs before the fixture's members are destroyed, so the backend is gone before the bus it
    // talks to.
    void TearDown() override { SchluesselTresor::installiere(nullptr); }

    // A fresh store: what the keyring holds, not what the memory remembers.
    static void vergiss() { SchluesselTresor::installiere(erzeugeGeheimnisSpeicher()); }

    // Goes over the private session's connection, so the user's own keyring is not touched. Blocks
    // for at most 5000 ms; a failure comes back as a message of type ErrorMessage, which callers
    // have to check.
    QDBusMessage rufe(const QString& pfad, const QString& schnittstelle, const QString& methode,
                      const QVariantList& argumente) {
        QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                                        pfad, schnittstelle, methode);
        m.setArguments(argumente);
        return sitzung.verbindung().call(m, QDBus::Block, 5000);
    }

    // Items the Secret Service finds by the two attributes alone, locked or not.
    int anzahlEintraege(const QString& konto) {
        using Attribute = QMap<QString, QString>;
        // QtDBus can't marshal the map inside a QVariant until its type is registered. Registering
        // it again on a later call does no harm.
        qDBusRegisterMetaType<Attribute>();
        Attribute attribute{{"service", dienst}, {"account", konto}};
        const QDBusMessage a = rufe("/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
                                    "SearchItems", {QVariant::fromValue(attribute)});
        EXPECT_EQ(a.type(), QDBusMessage::ReplyMessage) << a.errorMessage().toStdString();
        // SearchItems answers with two lists, unlocked items and locked ones. Any other shape
        // gives -1, which can't be mistaken for a count such as 0.
        if (a.arguments().size() != 2) return -1;
        const auto freie = qdbus_cast<QList<QDBusObjectPath>>(a.arguments()[0]);
        const auto gesperrte = qdbus_cast<QList<QDBusObjectPath>>(a.arguments()[1]);
        return int(freie.size() + gesperrte.size());
    }

    bool sperreSchluesselbund() {
        const QList<QDBusObjectPath> pfade{
            QDBusObjectPath("/org/freedesktop/secrets/collection/login")};
        return rufe("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "Lock",
                    {QVariant::fromValue(pfade)})
                   .type() == QDBusMessage::ReplyMessage;
    }

    DbusSitzung sitzung;
    QProcess* schluesselbund = nullptr;
};

} // namespace

TEST_F(SchluesselTresorKeyring, SchreibenLesenErsetzenLoeschen) {
    EXPECT_TRUE(SchluesselTresor::speichere("sk-eins", "openai"));
    EXPECT_EQ(anzahlEintraege("openai"), 1);
    vergiss();
    EXPECT_EQ(SchluesselTresor::lade("openai"), QStringLiteral("sk-eins"));

    // Storing under an existing account must replace its item: the count stays 1, where an added
    // second item would make it 2.
    EXPECT_TRUE(SchluesselTresor::speichere("sk-zwei", "openai"));
    EXPECT_EQ(anzahlEintraege("openai"), 1);
    EXPECT_EQ(SchluesselTresor::lade("openai"), QStringLiteral("sk-zwei"));
    vergiss();
    EXPECT_EQ(SchluesselTresor::lade("openai"), QStringLiteral("sk-zwei"));

    // An empty key means delete: the call reports success and the item itself disappears, rather
    // than staying with an empty secret.
    EXPECT_TRUE(SchluesselTresor::speichere("", "openai"));
    EXPECT_EQ(anzahlEintraege("openai"), 0);
    EXPECT_FALSE(SchluesselTresor::lade("openai"));
    vergiss();
    EXPECT_FALSE(SchluesselTresor::lade("openai"));

    SchluesselTresor::loesche("nie-gespeichert");
    EXPECT_FALSE(SchluesselTresor::lade("nie-gespeichert"));
}

TEST_F(SchluesselTresorKeyring, KontenSindGetrenntUndByteGenau) {
    // The trailing line break and the non-Latin characters would show any trimming or narrowing on
    // the way. Writing by constant and reading by the literal "deepgram" also pins the account
    // name, on which finding already stored keys depends.
    EXPECT_TRUE(SchluesselTresor::speichere("dg-key\n", SchluesselTresor::deepgramKonto));
    EXPECT_TRUE(SchluesselTresor::speichere("gsk-ä-鍵", SchluesselTresor::groqKonto));
    EXPECT_TRUE(SchluesselTresor::speichere("sk-ant", "anthropic"));
    vergiss();
    EXPECT_EQ(SchluesselTresor::lade("deepgram"), QStringLiteral("dg-key\n"));
    EXPECT_EQ(SchluesselTresor::lade(SchluesselTresor::groqKonto), QStringLiteral("gsk-ä-鍵"));
    EXPECT_EQ(SchluesselTresor::lade("anthropic"), QStringLiteral("sk-ant"));

    SchluesselTresor::loesche("anthropic");
    vergiss();
    EXPECT_FALSE(SchluesselTresor::lade("anthropic"));
    EXPECT_EQ(SchluesselTresor::lade("deepgram"), QStringLiteral("dg-key\n"));
    EXPECT_EQ(anzahlEintraege("deepgram"), 1);
}

// A locked keyring refuses the new key; the old one is still there once it is unlocked
// again (here: by restarting the daemon, which unlocks the login collection).
TEST_F(SchluesselTresorKeyring, GesperrterSchluesselbundBehaeltAltenKey) {
    ASSERT_TRUE(SchluesselTresor::speichere("alt", "openai"));
    ASSERT_TRUE(sperreSchluesselbund());
    // Has to follow the lock: the old backend may still remember "alt" and would answer without
    // asking the keyring.
    vergiss();
    EXPECT_FALSE(SchluesselTresor::speichere("neu", "openai"));
    EXPECT_FALSE(SchluesselTresor::lade("openai"));
    EXPECT_FALSE(SchluesselTresor::speichere("", "openai")) << "a refused delete is no success";
    // Locked is not absent: the store must not remember "no key" for the rest of the run.
    SecretServiceSpeicher direkt;
    // Asks the backend directly, because lade() gives no value in both cases. A locked item is an
    // error, an unknown account is plainly absent, and deleting the latter counts as done.
    EXPECT_EQ(direkt.lies(dienst, "openai").status, GeheimnisSpeicher::Lesung::Status::fehler);
    EXPECT_EQ(direkt.lies(dienst, "nie").status, GeheimnisSpeicher::Lesung::Status::fehlt);
    EXPECT_FALSE(direkt.loesche(dienst, "openai"));
    EXPECT_TRUE(direkt.loesche(dienst, "nie"));

    // The backend is taken out before its daemon stops; vergiss() below installs one that meets
    // the new daemon.
    SchluesselTresor::installiere(nullptr);
    sitzung.stoppeDienst(schluesselbund);
    ASSERT_TRUE(sitzung.starteSchluesselbund());
    vergiss();
    EXPECT_EQ(SchluesselTresor::lade("openai"), QStringLiteral("alt"));
    EXPECT_EQ(anzahlEintraege("openai"), 1);
}

// Without any Secret Service nothing is stored anywhere else and nothing blocks.
TEST(SchluesselTresorOhneDienst, SpeichernScheitertOhneErsatz) {
    // A bus without a daemon, which is why this test doesn't use the fixture.
    DbusSitzung sitzung;
    ASSERT_TRUE(sitzung.laeuft());
    SchluesselTresor::installiere(erzeugeGeheimnisSpeicher());
    EXPECT_FALSE(SchluesselTresor::speichere("sk", "openai"));
    EXPECT_FALSE(SchluesselTresor::lade("openai"));
    SchluesselTresor::loesche("openai");
    SchluesselTresor::installiere(nullptr);
}
