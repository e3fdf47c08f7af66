#pragma once

#include <QString>

#include <exception>

// A failure of the language-model or speech service.
struct GroqFehler : std::exception {
    enum class Art { http, keinKey, ungueltigeAntwort };

    Art art = Art::ungueltigeAntwort;
    int status = 0; // http only
    QString text;   // http only: the start of the body, "stream" for a refused stream

    static GroqFehler http(int status, QString text);
    static GroqFehler keinKey();
    static GroqFehler ungueltigeAntwort();

    const char* what() const noexcept override;
    friend bool operator==(const GroqFehler& a, const GroqFehler& b);
};
