/*
 * Builds the three kinds of service failure through named factories, gives each a fixed what()
 * text and compares them by value.
 */
#include "VokamiCore/Groq/GroqFehler.h"

GroqFehler GroqFehler::http(int status, QString text) {
    GroqFehler f;
    f.art = Art::http;
    f.status = status;
    f.text = std::move(text);
    return f;
}

GroqFehler GroqFehler::keinKey() {
    GroqFehler f;
    f.art = Art::keinKey;
    return f;
}

GroqFehler GroqFehler::ungueltigeAntwort() {
    GroqFehler f;
    f.art = Art::ungueltigeAntwort;
    return f;
}

const char* GroqFehler::what() const noexcept {
    switch (art) {
    case Art::http:
        return "GroqFehler.http";
    case Art::keinKey:
        return "GroqFehler.keinKey";
    case Art::ungueltigeAntwort:
        return "GroqFehler.ungueltigeAntwort";
    }
    return "GroqFehler";
}

bool operator==(const GroqFehler& a, const GroqFehler& b) {
    if (a.art != b.art) return false;
    // Status and text count for http alone, so two keinKey errors are equal whatever their other
    // fields hold.
    return a.art != GroqFehler::Art::http || (a.status == b.status && a.text == b.text);
}
