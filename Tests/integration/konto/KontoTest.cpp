/*
 * Takes a Konto through start, sign-in, sign-out and the failures in between, against real HTTP
 * requests on the loopback interface. A test builds an Aufbau, optionally with a token already in
 * the store, and runs the tasks of the Konto with ergebnis. It then compares what the Konto
 * reports with the token in memory, the raw entry in the fake store, the requests the backend
 * received and the signals recorded. The order of the signals is part of what is checked, since
 * listeners read the address and the sign-in state together.
 */
#include "VokamiCore/Konto/Konto.h"

#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/Aufgaben.h"
#include "VokamiCore/Konto/AuthFehler.h"
#include "VokamiCore/Konto/TokenSpeicher.h"

#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// The key pair under which the token lies in the store, taken from TokenSpeicher so that seeding
// and checking use the same entry as the code under test.
const QString dienst = QString::fromLatin1(TokenSpeicher::dienst);
const QString tokenKonto = QString::fromLatin1(TokenSpeicher::konto);

// A Konto over a fake secret store and the loopback backend; records its change signals.
struct Aufbau {
    // The backend and the network manager are declared before konto and so outlive it; konto keeps
    // a pointer to the manager and a callback for the address.
    BackendGegenstelle backend;
    QNetworkAccessManager nam;
    // Not an owner: the fake belongs to the TokenSpeicher after the move, and this pointer is kept
    // to seed, lock and inspect it.
    FakeGeheimnisSpeicher* store = nullptr;
    std::shared_ptr<TokenSpeicher> token;
    std::unique_ptr<Konto> konto;
    QStringList signale;
    QString basis;

    // Without arguments the store starts empty and requests go to the backend. The second argument
    // sends them to another address instead.
    explicit Aufbau(std::optional<QByteArray> gespeichert = std::nullopt,
                    std::optional<QString> andereBasis = std::nullopt) {
        auto s = std::make_unique<FakeGeheimnisSpeicher>();
        store = s.get();
        // The entry has to be there before the Konto is built, because the tests expect
        // eingeloggt() to be true before starte() has run.
        if (gespeichert) store->legeAb(dienst, tokenKonto, *gespeichert);
        token = std::make_shared<TokenSpeicher>(std::move(s));
        basis = andereBasis.value_or(backend.http().basis());
        konto = std::make_unique<Konto>(
            Konto::Dienste{token, [this] { return QUrl(basis); }, &nam, QStringLiteral("geraet")});
        // Connected after construction, so the list begins with the first change a test causes.
        QObject::connect(konto.get(), &Konto::eingeloggtGeaendert,
                         [this](bool b) { signale << QStringLiteral("eingeloggt=%1").arg(b); });
        QObject::connect(konto.get(), &Konto::emailGeaendert,
                         [this](const QString& e) { signale << "email=" + e; });
        QObject::connect(konto.get(), &Konto::nurDiesenLaufGeaendert,
                         [this](bool b) { signale << QStringLiteral("nurDiesenLauf=%1").arg(b); });
    }
};

// Listening without a port number lets the system pick a free one. The server closes when the
// function returns, so a connection to that port is refused.
QString ungenutzteKontoAdresse() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1").arg(s.serverPort());
}

} // namespace

TEST(Konto, GespeicherterTokenOhneNetzBleibtOhneAdresse) {
    // The stored token alone counts as signed in. Without a network the profile request fails,
    // which neither signs the user out nor raises a signal; only the address stays empty.
    Aufbau a("tok-alt\n", ungenutzteKontoAdresse());
    EXPECT_TRUE(a.konto->eingeloggt());
    EXPECT_EQ(a.konto->email(), "");
    ergebnis(a.konto->starte());
    EXPECT_TRUE(a.konto->eingeloggt());
    EXPECT_EQ(a.konto->email(), "");
    EXPECT_TRUE(a.signale.isEmpty());

    // A stored value of nothing but white space counts as no token, so starte() has nothing to
    // restore and sends no request.
    Aufbau leer(" \n ");
    EXPECT_FALSE(leer.konto->eingeloggt());
    ergebnis(leer.konto->starte());
    EXPECT_TRUE(leer.backend.http().anfragen().isEmpty());
}

TEST(Konto, StartStelltDasProfilWieder) {
    Aufbau a("tok-konto-1");
    a.backend.konten.insert("ada@example.org", "pw");
    ergebnis(a.konto->starte());
    EXPECT_EQ(a.konto->email(), "ada@example.org");
    // The address is announced before the sign-in state, so a listener reacting to eingeloggt can
    // already read it. The sign-in is announced here although the stored token already counted as
    // one.
    EXPECT_EQ(a.signale, QStringList({"email=ada@example.org", "eingeloggt=1"}));
    ASSERT_EQ(a.backend.http().anfragen("/auth/me").size(), 1);
    EXPECT_EQ(a.backend.http().anfragen("/auth/me")[0].header("Authorization"),
              "Bearer tok-konto-1");
}

TEST(Konto, AnmeldenSpeichertTokenUndAbmeldenLoeschtIhn) {
    Aufbau a;
    a.backend.konten.insert("ada@example.org", "pw");
    ergebnis(a.konto->login("ada@example.org", "pw"));
    EXPECT_TRUE(a.konto->eingeloggt());
    EXPECT_EQ(a.konto->email(), "ada@example.org");
    EXPECT_FALSE(a.konto->nurDiesenLauf());
    EXPECT_EQ(a.token->lese(), "tok-konto-1");
    // The raw entry is read as well, since token->lese() alone would not show that the token
    // reached the store.
    EXPECT_EQ(a.store->eintrag(dienst, tokenKonto), QByteArray("tok-konto-1"));
    EXPECT_EQ(a.backend.http().anfragen("/auth/login")[0].header("X-Device-Id"), "geraet");
    EXPECT_EQ(a.signale, QStringList({"email=ada@example.org", "eingeloggt=1"}));

    a.signale.clear();
    a.konto->logout();
    // The reverse of signing in: first the state, then the emptied address.
    EXPECT_EQ(a.signale, QStringList({"eingeloggt=0", "email="}));
    EXPECT_FALSE(a.token->lese());
    // The token is gone for the process at once, but the store deletes its entry later, hence the
    // wait.
    EXPECT_TRUE(warteBis([&] { return !a.store->eintrag(dienst, tokenKonto); }));
    // Nothing to restore afterwards, and nothing is asked.
    a.backend.http().vergiss();
    ergebnis(a.konto->starte());
    EXPECT_FALSE(a.konto->eingeloggt());
    EXPECT_TRUE(a.backend.http().anfragen().isEmpty());
}

TEST(Konto, ProfilFehlerNachAnmeldungNimmtDieEingetippteAdresse) {
    Aufbau a;
    a.backend.konten.insert("Ada@Example.org", "pw");
    // Only the profile request fails; the sign-in before it succeeds. The typed address then
    // stands in, with its capitals unchanged.
    a.backend.http().skripte("GET", "/auth/me", Antwort::text(500, "kaputt"));
    ergebnis(a.konto->login("Ada@Example.org", "pw"));
    EXPECT_TRUE(a.konto->eingeloggt());
    EXPECT_EQ(a.konto->email(), "Ada@Example.org");
    EXPECT_EQ(a.token->lese(), "tok-konto-1");
}

TEST(Konto, FalschesPasswortLaesstAllesWieEsWar) {
    // Starts with an older token to show that a refused sign-in touches neither the memory nor the
    // store, and raises no signal.
    Aufbau a("tok-alt");
    a.backend.konten.insert("ada@example.org", "pw");
    try {
        ergebnis(a.konto->login("ada@example.org", "falsch"));
        // Reached only when login did not throw; without it a missing error would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const AuthFehler& f) {
        EXPECT_EQ(f, AuthFehler::ungueltig("Falsche E-Mail oder falsches Passwort"));
    }
    EXPECT_TRUE(a.konto->eingeloggt());
    EXPECT_EQ(a.konto->email(), "");
    EXPECT_EQ(a.token->lese(), "tok-alt");
    EXPECT_EQ(a.store->eintrag(dienst, tokenKonto), QByteArray("tok-alt"));
    EXPECT_TRUE(a.signale.isEmpty());
}

TEST(Konto, VerweigerterSpeicherMeldetNurDiesenLauf) {
    Aufbau a;
    a.backend.konten.insert("ada@example.org", "pw");
    // The locked store refuses the write. The sign-in still succeeds, and the token is held in
    // memory for this run.
    a.store->setzeGesperrt(true);
    ergebnis(a.konto->login("ada@example.org", "pw"));
    EXPECT_TRUE(a.konto->eingeloggt());
    EXPECT_TRUE(a.konto->nurDiesenLauf());
    EXPECT_EQ(a.token->lese(), "tok-konto-1"); // requests still carry it in this run
    // Only the last signal is compared: the flag comes after the signals of the sign-in itself.
    EXPECT_EQ(a.signale.last(), "nurDiesenLauf=1");
    a.konto->logout();
    // The flag belongs to the token that could not be stored, so it ends with the sign-out.
    EXPECT_FALSE(a.konto->nurDiesenLauf());
}
