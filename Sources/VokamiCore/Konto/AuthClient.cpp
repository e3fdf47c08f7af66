/*
 * Makes the account calls over HTTP as coroutines that throw AuthFehler on failure. Registration,
 * login and both reset steps go through post, whose JSON answer ohneAntwort discards and tokenAus
 * narrows to the token. The profile is a separate GET in holeProfil that carries this token as
 * bearer. proxyBasis reduces a configured proxy address to a server root.
 */
#include "VokamiCore/Konto/AuthClient.h"

#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Konto/AuthFehler.h"
#include "VokamiCore/Netz/Adressen.h"
#include "VokamiCore/Netz/HttpTor.h"

#include <QJsonDocument>

namespace {

HttpAnfrage kontoAnfrage(const QUrl& basis, const QString& pfad, QByteArray methode) {
    HttpAnfrage a;
    a.netz.setUrl(Adressen::angehaengt(basis, pfad));
    a.methode = std::move(methode);
    return a;
}

HttpTor::Grenzen grenzen(int fristMs) {
    HttpTor::Grenzen g;
    g.fristMs = fristMs;
    return g;
}

// Every answer counts as an object; anything else is an empty one.
QJsonObject alsObjekt(const QByteArray& koerper) {
    // A parse error yields a null document, so broken JSON, an empty body and an array all end as
    // the empty object.
    const QJsonDocument dokument = QJsonDocument::fromJson(koerper);
    return dokument.isObject() ? dokument.object() : QJsonObject();
}

// Values are copied in: the client may be a temporary of the caller.
QCoro::Task<QJsonObject> post(QUrl basis, QNetworkAccessManager* session, int fristMs, QString pfad,
                              QJsonObject koerper, std::optional<QString> geraeteID) {
    HttpAnfrage r = kontoAnfrage(basis, pfad, "POST");
    r.setzeHeader("Content-Type", "application/json");
    // A missing and an empty device ID are treated alike: no header is sent.
    if (geraeteID && !geraeteID->isEmpty()) r.setzeHeader("X-Device-Id", geraeteID->toUtf8());
    r.koerper = QJsonDocument(koerper).toJson(QJsonDocument::Compact);
    const HttpTor::Antwort antwort =
        co_await HttpTor::sende(std::move(r), grenzen(fristMs), {}, session);
    // Without a positive HTTP status there is no answer to interpret, so this comes before the
    // body is looked at.
    if (antwort.status <= 0) throw AuthFehler::netzwerk();
    // A body that broke off never parses: it reads as an empty object, as before.
    const QJsonObject objekt = alsObjekt(antwort.koerper);
    if (antwort.erfolg()) co_return objekt;
    // The server's own text is passed on only if it is a string. Otherwise, as with an HTML error
    // page, the message is built from the status, for example "Fehler 502".
    const QJsonValue detail = objekt.value(QStringLiteral("detail"));
    if (detail.isString()) throw AuthFehler::ungueltig(detail.toString());
    throw AuthFehler::ungueltig(QStringLiteral("Fehler ") + QString::number(antwort.status));
}

// Holds the task in its own frame while waiting. Only the result is dropped: an exception from
// post still reaches the caller through co_await.
QCoro::Task<> ohneAntwort(QCoro::Task<QJsonObject> aufgabe) {
    co_await std::move(aufgabe);
}

QCoro::Task<QString> tokenAus(QCoro::Task<QJsonObject> aufgabe) {
    const QJsonValue token = (co_await std::move(aufgabe)).value(QStringLiteral("token"));
    // A blank token would leave the user signed in without a usable credential.
    if (!token.isString() || token.toString().trimmed().isEmpty())
        throw AuthFehler::ungueltig(QStringLiteral("kein Token"));
    // Trimming served only the blank check; the token is returned exactly as received.
    co_return token.toString();
}

QCoro::Task<AuthClient::Profil> holeProfil(QUrl basis, QNetworkAccessManager* session, int fristMs,
                                           QString token) {
    HttpAnfrage r = kontoAnfrage(basis, QStringLiteral("auth/me"), "GET");
    r.setzeHeader("Authorization", "Bearer " + token.toUtf8());
    const HttpTor::Antwort antwort =
        co_await HttpTor::sende(std::move(r), grenzen(fristMs), {}, session);
    // Unlike post, this makes no distinction between failures: no connection, another status, an
    // incomplete body or a missing email all end in the same ungueltig below.
    if (antwort.status == 200 && antwort.ganz()) {
        const QJsonDocument dokument = QJsonDocument::fromJson(antwort.koerper);
        const QJsonValue email = dokument.object().value(QStringLiteral("email"));
        if (dokument.isObject() && email.isString()) co_return AuthClient::Profil{email.toString()};
    }
    throw AuthFehler::ungueltig(QStringLiteral("Profil"));
}

} // namespace

AuthClient::AuthClient(QUrl basis, QNetworkAccessManager* session, int fristMs)
    : basis_(std::move(basis))
    , session_(session)
    , fristMs_(fristMs) {}

QUrl AuthClient::proxyBasis(const QString& proxyURL) {
    QUrl basis = GroqKonfiguration::backendBasis(proxyURL);
    const QString schema = basis.scheme().toLower();
    // Requires a host and https; plain http passes only for a loopback address, since passwords
    // and tokens would otherwise cross the network unencrypted.
    const bool tauglich = !basis.host().isEmpty() &&
                          (schema == QLatin1String("https") ||
                           (schema == QLatin1String("http") && Adressen::istLoopback(basis)));
    if (!tauglich) basis = GroqKonfiguration::proxyBasis();
    // Only scheme, host and port are copied, so path, query and user info fall away and the auth
    // paths attach to the server root. An unset port reads as -1, which setPort takes as unset
    // again.
    QUrl wurzel;
    wurzel.setScheme(basis.scheme().toLower());
    wurzel.setHost(basis.host());
    wurzel.setPort(basis.port());
    return wurzel;
}

// This and the methods below are plain functions returning a free coroutine's task. As member
// coroutines they would keep using this object after suspending, which fails once a temporary
// client is gone.
QCoro::Task<> AuthClient::registriere(QString email, QString passwort) const {
    return ohneAntwort(post(basis_, session_, fristMs_, QStringLiteral("auth/register"),
                            QJsonObject{{"email", email}, {"passwort", passwort}}, std::nullopt));
}

QCoro::Task<QString> AuthClient::login(QString email, QString passwort,
                                       std::optional<QString> geraeteID) const {
    return tokenAus(post(basis_, session_, fristMs_, QStringLiteral("auth/login"),
                         QJsonObject{{"email", email}, {"passwort", passwort}},
                         std::move(geraeteID)));
}

QCoro::Task<> AuthClient::resetAnfordern(QString email) const {
    return ohneAntwort(post(basis_, session_, fristMs_, QStringLiteral("auth/reset-request"),
                            QJsonObject{{"email", email}}, std::nullopt));
}

QCoro::Task<> AuthClient::resetBestaetigen(QString email, QString code, QString passwort) const {
    return ohneAntwort(post(basis_, session_, fristMs_, QStringLiteral("auth/reset-confirm"),
                            QJsonObject{{"email", email}, {"code", code}, {"passwort", passwort}},
                            std::nullopt));
}

QCoro::Task<AuthClient::Profil> AuthClient::profil(QString token) const {
    return holeProfil(basis_, session_, fristMs_, std::move(token));
}
