#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// The one place that speaks the backend's account protocol: registration, sign-in for a
// token, the password reset by code and the profile of a token. A plain value, freely
// copied; it keeps no state, never stores the token and logs nothing of what it sends or
// gets (the HTTP door's line names method, host and path only). Main thread only (the
// network manager lives there).
//
// Errors: AuthFehler for refusals and unusable answers, TransportFehler when no HTTP
// answer arrived. POST requests succeed on any 2xx status, the profile only on 200.
class AuthClient {
public:
    struct Profil {
        QString email;
        friend bool operator==(const Profil&, const Profil&) = default;
    };

    static constexpr int zeitlimitMs = 60000;

    // session: nullptr for the shared one. fristMs bounds each request from its start.
    AuthClient(QUrl basis, QNetworkAccessManager* session, int fristMs = zeitlimitMs);

    // The one root of the account, prompt, sample and update requests: scheme, host and
    // port of the backend base the "proxyURL" setting names (https; plain http only to
    // this machine), else of the built-in backend. Only this host ever gets the token.
    static QUrl proxyBasis(const QString& proxyURL);

    const QUrl& basis() const { return basis_; }

    QCoro::Task<> registriere(QString email, QString passwort) const;
    // The token as sent. A missing, non-text or blank token is ungueltig("kein Token").
    QCoro::Task<QString> login(QString email, QString passwort,
                               std::optional<QString> geraeteID) const;
    QCoro::Task<> resetAnfordern(QString email) const;
    QCoro::Task<> resetBestaetigen(QString email, QString code, QString passwort) const;
    QCoro::Task<Profil> profil(QString token) const;

private:
    QUrl basis_;
    QNetworkAccessManager* session_;
    int fristMs_;
};
