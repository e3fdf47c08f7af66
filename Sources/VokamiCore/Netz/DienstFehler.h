#pragma once

#include "VokamiCore/Netz/HttpStatus.h"

#include <QString>

#include <exception>
#include <string>

// A failed request to a language-model or speech service. It carries no text for the
// user: the pipeline turns it into a VokamiFehler kind. what() says in words what failed,
// for log lines.
struct DienstFehler : std::exception {
    enum class Art { http, keinKey, ungueltigeAntwort };

    Art art = Art::ungueltigeAntwort;
    int status = 0; // http only
    QString text;   // http only: the start of the body, or "stream" for a refused stream

    // The service answered with a status outside 200 to 299.
    static DienstFehler http(int status, QString text) {
        DienstFehler f(Art::http);
        f.status = status;
        f.text = std::move(text);
        f.beschreibung_ = "HTTP-Status " + HttpStatus::inWorten(status).toStdString();
        return f;
    }
    // A backend request could carry neither an account token nor a device identifier.
    static DienstFehler keinKey() { return DienstFehler(Art::keinKey); }
    // The answer was no HTTP response, or an address could not be formed.
    static DienstFehler ungueltigeAntwort() { return DienstFehler(Art::ungueltigeAntwort); }

    // The body text stays out of the description: it is the service's, not ours, to log.
    const char* what() const noexcept override { return beschreibung_.c_str(); }

    friend bool operator==(const DienstFehler& a, const DienstFehler& b) {
        if (a.art != b.art) return false;
        return a.art != Art::http || (a.status == b.status && a.text == b.text);
    }

private:
    explicit DienstFehler(Art a)
        : art(a) {
        beschreibung_ = a == Art::keinKey
                            ? "weder API-Schlüssel noch Geräte-ID für die Anfrage"
                            : "ungültige Antwort des Dienstes (kein gültiges JSON, kein HTTP oder "
                              "unvollständig)";
    }
    std::string beschreibung_;
};
