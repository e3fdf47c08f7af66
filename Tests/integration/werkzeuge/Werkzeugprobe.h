#pragma once

#include "Hilfen/AufgabeWarten.h"
#include "VokamiCore/Agent/Bestaetigungsfrage.h"
#include "VokamiCore/Agent/Werkzeug.h"
#include "VokamiCore/Texte/Texte.h"

#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

// The user at the confirmation panel: records every question and gives one answer. A
// German user: the questions come in the interface language, which it sets.
struct Nutzer {
    QStringList fragen;
    QStringList bloecke;
    bool antwort = true;

    Nutzer() { Texte::setzeSprache(QStringLiteral("de")); }

    Bestaetiger gate() {
        return [this](Bestaetigungsfrage f) { return antworte(this, std::move(f)); };
    }

private:
    static QCoro::Task<bool> antworte(Nutzer* n, Bestaetigungsfrage f) {
        n->fragen << f.text;
        n->bloecke << f.block;
        co_return n->antwort;
    }
};

// Runs one call of a tool to its end (event loop), as the agent would.
inline Werkzeugausgabe rufe(const Werkzeug& w, const QJsonObject& argumente, int maxMs = 30000) {
    return warteAufAufgabe(w.ausfuehren(argumente), maxMs)
        .value_or(Werkzeugausgabe::fehler(QStringLiteral("(hängt)")));
}

inline std::ostream& operator<<(std::ostream& s, const Werkzeugausgabe& a) {
    return s << (a.art == Werkzeugausgabe::Art::ok ? "ok: " : "fehler: ") << a.text.toStdString();
}
