/*
 * Holds the sign-in state and changes it through three setters that write first and then emit, so
 * a slot already reads the new value. Requests go through a fresh AuthClient and the token through
 * TokenSpeicher. The coroutines may outlive this object, so each checks its QPointer after waiting
 * and before touching a member.
 */
#include "VokamiCore/Konto/Konto.h"

#include "VokamiCore/Konto/TokenSpeicher.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

Konto::Konto(Dienste dienste, QObject* parent)
    : QObject(parent)
    , d_(std::move(dienste)) {
    // Set directly, without signals: nobody can be connected yet.
    eingeloggt_ = d_.token->lese().has_value();
    nurDiesenLauf_ = eingeloggt_ && d_.token->nurDiesenLauf();
}

AuthClient Konto::client() const {
    return AuthClient(d_.basis(), d_.session, d_.fristMs);
}

QCoro::Task<> Konto::starte() {
    QPointer self(this);
    const std::optional<QString> token = d_.token->lese();
    if (!token) co_return;
    try {
        const AuthClient::Profil profil = co_await client().profil(*token);
        if (!self) co_return;
        setzeEmail(profil.email);
        setzeEingeloggt(true);
    } catch (...) {
        // Offline, or a token the backend no longer takes: the state stays as it was.
    }
}

QCoro::Task<> Konto::login(QString email, QString passwort) {
    QPointer self(this);
    // One client for both requests: the token goes to the root that issued it, even if the setting
    // changes in between.
    const AuthClient c = client();
    const QString token = co_await c.login(email, passwort, d_.geraeteID);
    if (!self) co_return;
    // The write starts now and is awaited after the profile request, so the two overlap.
    auto gespeichert = d_.token->setze(token);
    std::optional<AuthClient::Profil> profil;
    try {
        profil = co_await c.profil(token);
    } catch (...) {
        // The typed address stands in for the profile's.
    }
    // Whether the store took it decides what the signed-in area says.
    co_await gespeichert;
    if (!self) co_return;
    setzeEmail(profil ? profil->email : email);
    setzeEingeloggt(true);
    setzeNurDiesenLauf(d_.token->nurDiesenLauf());
}

void Konto::logout() {
    // The returned future is dropped; memory is already cleared and the store follows on the
    // worker.
    d_.token->loesche();
    setzeEingeloggt(false);
    setzeEmail(QString());
    setzeNurDiesenLauf(false);
}

// Emits even when the value is unchanged, as after a restore that confirms a stored token.
void Konto::setzeEingeloggt(bool wert) {
    eingeloggt_ = wert;
    emit eingeloggtGeaendert(wert);
}

void Konto::setzeEmail(const QString& wert) {
    email_ = wert;
    emit emailGeaendert(wert);
}

void Konto::setzeNurDiesenLauf(bool wert) {
    if (nurDiesenLauf_ == wert) return;
    nurDiesenLauf_ = wert;
    emit nurDiesenLaufGeaendert(wert);
}
