/*
 * Runs the account client against a local HTTP counterpart and checks both directions: how an
 * answer is sorted into a result or an error, and what each request carries. The calls go through
 * ausgang, which runs the task to its end and folds its value or exception into one string, so the
 * tests compare plain text. A test that needs a particular answer scripts it before the call;
 * otherwise the counterpart answers by itself from its list of accounts. The last test has no
 * counterpart, so the call fails before there is an HTTP status.
 */
#include "VokamiCore/Konto/AuthClient.h"

#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/Aufgaben.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Konto/AuthFehler.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// The outcome of one call as text, so a table can name it.
template <typename T> QString ausgang(QCoro::Task<T> aufgabe) {
    // The task's exception surfaces in ergebnis, so that call has to sit inside the try. Only the
    // two types below become text; anything else leaves the function.
    try {
        // The choice is made at compile time because a void result or a Profil cannot be appended
        // to a string; the branches not taken are never instantiated.
        if constexpr (std::is_void_v<T>) {
            ergebnis(std::move(aufgabe));
            return QStringLiteral("ok");
        } else if constexpr (std::is_same_v<T, AuthClient::Profil>) {
            return QStringLiteral("profil:") + ergebnis(std::move(aufgabe)).email;
        } else {
            // The value is kept exactly as returned, so blanks around it show: the token " abc "
            // becomes "ok: abc ".
            return QStringLiteral("ok:") + ergebnis(std::move(aufgabe));
        }
    } catch (const AuthFehler& f) {
        // Only ungueltig carries its text into the result; every other Art reads "netzwerk",
        // whatever its text says.
        return f.art == AuthFehler::Art::ungueltig ? QStringLiteral("ungueltig:") + f.text
                                                   : QStringLiteral("netzwerk");
    } catch (const TransportFehler&) {
        return QStringLiteral("transport");
    }
}

// The system picks a free port, and the server closes it again when s goes out of scope on return.
// The address is well formed, but nobody listens there any more.
QString ungenutzteAdresse() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1").arg(s.serverPort());
}

class AuthClientTest : public ::testing::Test {
protected:
    BackendGegenstelle backend;
    QNetworkAccessManager nam;
    // Built from the two members above, which therefore have to be declared first; it is also
    // destroyed before them.
    AuthClient client{QUrl(backend.http().basis()), &nam};

    void skripte(const QByteArray& methode, const QString& pfad, Antwort antwort) {
        backend.http().skripte(methode, pfad, std::move(antwort));
    }
};

Antwort json(int status, const char* text) {
    return Antwort::text(status, text, "application/json");
}

} // namespace

TEST_F(AuthClientTest, AntwortenWerdenNachStatusEingeordnet) {
    struct Fall {
        const char* name;
        QByteArray methode;
        const char* pfad;
        Antwort antwort;
        std::function<QString()> aufruf;
        QString erwartet;
    };
    // The calls are stored as functions, so nothing is sent until the loop has scripted the answer
    // of that row.
    const auto reg = [this] { return ausgang(client.registriere("a@b.de", "pw")); };
    const auto login = [this] { return ausgang(client.login("a@b.de", "pw", QString("g"))); };
    const auto me = [this] { return ausgang(client.profil("tok")); };
    const auto anfordern = [this] { return ausgang(client.resetAnfordern("a@b.de")); };
    const auto bestaetigen = [this] {
        return ausgang(client.resetBestaetigen("a@b.de", "1", "neu"));
    };
    // A refusal shows detail only when it is a string: 409 yields its sentence, while the list of
    // 422 and the null of 400 fall back to "Fehler" plus the status. A login token must be a
    // string with something other than whitespace in it. The profile call is stricter than
    // registration: 201 is refused even with a good body, and the detail of its 401 is not passed
    // on.
    const std::vector<Fall> faelle = {
        {"201 leer", "POST", "/auth/register", Antwort::text(201, ""), reg, "ok"},
        {"200 kein JSON", "POST", "/auth/register", Antwort::text(200, "<html>"), reg, "ok"},
        {"409 detail", "POST", "/auth/register",
         json(409, R"({"detail":"E-Mail bereits vergeben"})"), reg,
         "ungueltig:E-Mail bereits vergeben"},
        {"422 Liste", "POST", "/auth/register",
         json(422, R"({"detail":[{"loc":["body","email"],"msg":"x"}]})"), reg,
         "ungueltig:Fehler 422"},
        {"500 HTML", "POST", "/auth/register",
         Antwort::text(500, "<html><body>Internal</body></html>", "text/html"), reg,
         "ungueltig:Fehler 500"},
        {"400 detail null", "POST", "/auth/reset-confirm", json(400, R"({"detail":null})"),
         bestaetigen, "ungueltig:Fehler 400"},
        {"reset 200", "POST", "/auth/reset-request", json(200, "{}"), anfordern, "ok"},
        {"token", "POST", "/auth/login", json(200, R"({"token":" abc "})"), login, "ok: abc "},
        {"token Zahl", "POST", "/auth/login", json(200, R"({"token":42})"), login,
         "ungueltig:kein Token"},
        {"token fehlt", "POST", "/auth/login", json(200, "{}"), login, "ungueltig:kein Token"},
        {"token leer", "POST", "/auth/login", json(200, R"({"token":""})"), login,
         "ungueltig:kein Token"},
        {"token blank", "POST", "/auth/login", json(200, R"({"token":" \n"})"), login,
         "ungueltig:kein Token"},
        {"login 401", "POST", "/auth/login", json(401, R"({"detail":"Falsch"})"), login,
         "ungueltig:Falsch"},
        {"me 200", "GET", "/auth/me", json(200, R"({"email":"a@b.de","x":1})"), me,
         "profil:a@b.de"},
        {"me 204", "GET", "/auth/me", Antwort::text(204, ""), me, "ungueltig:Profil"},
        {"me null", "GET", "/auth/me", json(200, R"({"email":null})"), me, "ungueltig:Profil"},
        {"me 201", "GET", "/auth/me", json(201, R"({"email":"a@b.de"})"), me, "ungueltig:Profil"},
        {"me 401 detail", "GET", "/auth/me", json(401, R"({"detail":"abgelaufen"})"), me,
         "ungueltig:Profil"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Several rows share a path, so each answer is set directly before the one call it is
        // meant for.
        skripte(f.methode, QString::fromLatin1(f.pfad), f.antwort);
        EXPECT_EQ(f.aufruf(), f.erwartet);
    }
}

TEST_F(AuthClientTest, KoerperUndKopfzeilen) {
    // Login needs a known account, since nothing is scripted in this test.
    backend.konten.insert("a@b.de", "pw");
    // The blank at the end of the password is deliberate: it has to arrive in the body untrimmed.
    EXPECT_EQ(ausgang(client.registriere("neu@b.de", "geheim ")), "ok");
    EXPECT_EQ(ausgang(client.login("a@b.de", "pw", QString("geraet-1"))), "ok:tok-konto-1");
    EXPECT_EQ(ausgang(client.login("a@b.de", "pw", QString())), "ok:tok-konto-1");
    EXPECT_EQ(ausgang(client.login("a@b.de", "pw", std::nullopt)), "ok:tok-konto-1");
    EXPECT_EQ(ausgang(client.resetAnfordern("a@b.de")), "ok");
    EXPECT_EQ(ausgang(client.resetBestaetigen("a@b.de", "424242", "neu")), "ok");
    EXPECT_EQ(ausgang(client.profil("tok-konto-1")), "profil:a@b.de");
    EXPECT_EQ(ausgang(client.profil("")), "ungueltig:Profil");

    const QList<Anfrage> a = backend.http().anfragen();
    // Fatal, because the indexes below follow the order of the eight calls and would run past a
    // shorter list. Eight also means that the call with the empty token was really sent.
    ASSERT_EQ(a.size(), 8);
    EXPECT_EQ(a[0].pfad, "/auth/register");
    EXPECT_EQ(a[0].json().object(), (QJsonObject{{"email", "neu@b.de"}, {"passwort", "geheim "}}));
    EXPECT_EQ(a[0].header("Content-Type"), "application/json");
    EXPECT_FALSE(a[0].hatHeader("X-Device-Id"));
    EXPECT_FALSE(a[0].hatHeader("Authorization"));
    EXPECT_EQ(a[1].header("X-Device-Id"), "geraet-1");
    EXPECT_FALSE(a[2].hatHeader("X-Device-Id")) << "an empty id sends no header";
    EXPECT_FALSE(a[3].hatHeader("X-Device-Id"));
    EXPECT_EQ(a[4].json().object(), (QJsonObject{{"email", "a@b.de"}}));
    EXPECT_FALSE(a[4].hatHeader("X-Device-Id"));
    EXPECT_EQ(a[5].json().object(),
              (QJsonObject{{"email", "a@b.de"}, {"code", "424242"}, {"passwort", "neu"}}));
    EXPECT_FALSE(a[5].hatHeader("X-Device-Id"));
    EXPECT_EQ(a[6].methode, "GET");
    EXPECT_EQ(a[6].pfad, "/auth/me");
    EXPECT_EQ(a[6].header("Authorization"), "Bearer tok-konto-1");
    EXPECT_FALSE(a[6].hatHeader("X-Device-Id"));
    EXPECT_FALSE(a[6].hatHeader("Content-Type"));
    EXPECT_TRUE(a[6].koerper.isEmpty());
    EXPECT_EQ(a[7].header("Authorization"), "Bearer"); // the trailing blank is not part of a value
}

TEST_F(AuthClientTest, BasisMitUndOhneSchraegstrich) {
    for (const QString& basis : {backend.http().basis(), backend.http().basis() + "/"}) {
        // Drops the request of the previous pass, so that exactly one is expected each time.
        backend.http().vergiss();
        AuthClient c(QUrl(basis), &nam);
        EXPECT_EQ(ausgang(c.resetAnfordern("x@y.de")), "ok");
        ASSERT_EQ(backend.http().anfragen().size(), 1);
        // Plain concatenation with the second base would give "//auth/reset-request"; both bases
        // must lead to the same target.
        EXPECT_EQ(backend.http().anfragen()[0].ziel, "/auth/reset-request");
    }
}

TEST(AuthClientOhneGegenstelle, GeschlossenerPortIstTransportfehler) {
    QNetworkAccessManager nam;
    AuthClient c(QUrl(ungenutzteAdresse()), &nam);
    EXPECT_EQ(ausgang(c.login("a@b.de", "pw", QString("g"))), "transport");
    EXPECT_EQ(ausgang(c.profil("tok")), "transport");
}
