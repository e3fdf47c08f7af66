/*
 * Checks how a word enters the comma-separated vocabulary and how a user's correction yields a
 * word worth learning. Both functions work on plain strings without shared state, so each test is
 * a table of inputs and expected results.
 */
#include "VokamiCore/Verarbeitung/Vokabular.h"

#include "Hilfen/QtAusgabe.h"

#include <gtest/gtest.h>

// A word already in the list, compared without case and outer blanks, returns the list exactly as
// it was. Otherwise the list is rebuilt: "Docker,  ,Helm " loses its blank piece, the rest is
// trimmed and joined with ", ", and the new word goes last.
TEST(Vokabular, Hinzufuegen) {
    struct Fall {
        const char* wort;
        const char* liste;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"Kubernetes", "", "Kubernetes"},
        {"Kubernetes", "Docker,  ,Helm ", "Docker, Helm, Kubernetes"},
        {"kubernetes", "Docker,Kubernetes", "Docker,Kubernetes"},      // present: untouched
        {"KUBERNETES", " kubernetes ,Docker", " kubernetes ,Docker"},  // case and blanks
        {"   ", "Docker,,Helm", "Docker,,Helm"},                       // blank word
        {"\n Kubernetes \n", "Docker", "Docker, Kubernetes"},          // word trimmed fully
        {"Kubernetes", "Docker\n,Helm", "Docker\n, Helm, Kubernetes"}, // stored break stays
        {"Ärzte", "ärzte", "ärzte"},
        {"Kubernetes", ",,,", "Kubernetes"},
        {"Kubernetes", "\t,Docker", "Docker, Kubernetes"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wort);
        SCOPED_TRACE(f.liste);
        EXPECT_EQ(Vokabular::hinzufuegen(QString::fromUtf8(f.wort), QString::fromUtf8(f.liste)),
                  QString::fromUtf8(f.erwartet));
    }
}

// A candidate is a word of the corrected text that the raw text lacks even in other case, which is
// why "kubernetes" turned into "Kubernetes" yields none. It also needs a capital, and must be
// neither a stop word nor known already. With "Helm" known, the search goes on to "Kubernetes".
TEST(Vokabular, LernKandidat) {
    struct Fall {
        const char* roh;
        const char* korrigiert;
        const char* vokabular;
        const char* erwartet; // nullptr: no candidate
    };
    const Fall faelle[] = {
        {"ich habe den kubernetes cluster", "Ich habe den Kubernetes Cluster", "", nullptr},
        {"wir nutzen cuber netties", "Wir nutzen Kubernetes", "", "Kubernetes"},
        {"etwas anderes", "Kubernetes läuft", "", nullptr}, // first word's capital ignored
        {"das handy", "iPhone kaputt", "", "iPhone"},       // inner capital counts at 0
        {"x", "Ab und OK gehen", "", nullptr},              // under 3 characters
        {"x", "Sie sagte, Dass es geht", "", nullptr},      // stop word in capitals
        {"x", "wir nutzen Kubernetes", "Docker, kubernetes", nullptr}, // known, other case
        {"x", "wir nutzen Kubernetes", "  KUBERNETES\t, Helm", nullptr},
        {"wir nutzen", "wir nutzen Helm und Kubernetes", "Helm", "Kubernetes"},
        {"", "Heute: (Grafana)-Dashboard", "", "Grafana"}, // punctuation separates
        {"", "mit Ärzten sprechen", "", "Ärzten"},
        {"", "die Ver.di Zentrale", "", "Ver"},     // the dot splits "Ver" and "di"
        {"", "Version 3Dmark läuft", "", "3Dmark"}, // digit first, capital inside
        {"", "das ist neu", "", nullptr},
        {"", "", "", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.korrigiert);
        const auto k =
            Vokabular::lernKandidat(QString::fromUtf8(f.roh), QString::fromUtf8(f.korrigiert),
                                    QString::fromUtf8(f.vokabular));
        // value_or lets a missing candidate fail with readable text. In the other branch the
        // message is built only on failure, when k does hold a value.
        if (f.erwartet)
            EXPECT_EQ(k.value_or("<nichts>"), QString::fromUtf8(f.erwartet));
        else
            EXPECT_FALSE(k.has_value()) << k->toStdString();
    }
}
