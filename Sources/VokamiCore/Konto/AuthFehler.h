#pragma once

#include <QString>

#include <exception>

// A refusal by the account service, or an answer it could not use. `ungueltig` carries a
// text meant for the user (the service's own "detail", or "kein Token", "Profil",
// "Fehler <status>"); `netzwerk` marks an answer that was not HTTP at all. A failed
// transport is a TransportFehler, never this.
struct AuthFehler : std::exception {
    enum class Art { ungueltig, netzwerk };

    Art art = Art::netzwerk;
    QString text; // ungueltig only

    static AuthFehler ungueltig(QString text) {
        AuthFehler f;
        f.art = Art::ungueltig;
        f.text = std::move(text);
        return f;
    }
    static AuthFehler netzwerk() { return AuthFehler(); }

    const char* what() const noexcept override {
        return art == Art::ungueltig ? "AuthFehler.ungueltig" : "AuthFehler.netzwerk";
    }

    friend bool operator==(const AuthFehler& a, const AuthFehler& b) {
        return a.art == b.art && (a.art != Art::ungueltig || a.text == b.text);
    }
};
