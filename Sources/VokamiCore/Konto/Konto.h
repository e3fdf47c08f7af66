#pragma once

#include "VokamiCore/Konto/AuthClient.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class TokenSpeicher;

// The run's one account: whether the user is signed in, under which address, and the
// sign-in, start-up restore and sign-out. "Signed in" means a token was stored when this
// was made or a sign-in succeeded since, and no sign-out followed; it does not prove the
// backend still takes the token. Change signals come in write order: e-mail before the
// flag when signing in or restoring, the flag before the e-mail when signing out.
// Main thread only. Account operations log nothing of their own (the HTTP door's line per
// request names method, host and path only).
class Konto : public QObject {
    Q_OBJECT
public:
    struct Dienste {
        std::shared_ptr<TokenSpeicher> token;
        // The root address, read afresh for each request (see AuthClient::proxyBasis).
        std::function<QUrl()> basis;
        QNetworkAccessManager* session = nullptr;
        QString geraeteID;                     // sent with the sign-in only
        int fristMs = AuthClient::zeitlimitMs; // each request, from its start
    };

    explicit Konto(Dienste dienste, QObject* parent = nullptr);

    bool eingeloggt() const { return eingeloggt_; }
    const QString& email() const { return email_; }
    // Signed in, but the secret store did not take the token: it ends with this run.
    bool nurDiesenLauf() const { return nurDiesenLauf_; }

    // For registration and the password reset, at the current root address.
    AuthClient client() const;

    // Fills the e-mail from the profile of a stored token; swallows every failure.
    QCoro::Task<> starte();
    // Signs in and stores the token. Sign-in failures reach the caller unchanged (state
    // and stored token stay); a failed profile request afterwards only means the typed
    // address is shown.
    QCoro::Task<> login(QString email, QString passwort);
    // Forgets the token here and in the store; no request is sent.
    void logout();

signals:
    void eingeloggtGeaendert(bool eingeloggt);
    void emailGeaendert(const QString& email);
    void nurDiesenLaufGeaendert(bool nurDiesenLauf);

private:
    void setzeEingeloggt(bool wert);
    void setzeEmail(const QString& wert);
    void setzeNurDiesenLauf(bool wert);

    Dienste d_;
    bool eingeloggt_ = false;
    QString email_;
    bool nurDiesenLauf_ = false;
};
