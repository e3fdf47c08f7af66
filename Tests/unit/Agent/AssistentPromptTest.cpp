/*
 * Pins the exact wording of the prompts given to the model, as any changed character can alter its
 * behaviour. The fixed prompts are compared with fixture files, the variable parts with text
 * written out here. A deliberate change of wording has to be made in both places.
 */
#include "VokamiCore/Agent/AssistentPrompt.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Reads a fixture from the source tree, whose path is set at build time. The open check is not
// fatal because a fatal one cannot be used in a function that returns a value.
QString fixture(const char* name) {
    QFile f(QStringLiteral(VOKAMI_QUELLORDNER "/Tests/Fixtures/agent/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Name and notes each add a paragraph after the base prompt, in that order.
TEST(AssistentPrompt, SystemWieFreigegeben) {
    const QString basis = fixture("system.txt");
    EXPECT_EQ(AssistentPrompt::system("", ""), basis);
    // Values made only of whitespace count as not set and must not leave an empty paragraph
    // behind.
    EXPECT_EQ(AssistentPrompt::system("   ", "\n "), basis);
    // Both values are trimmed before use: "  Anna " becomes "Anna", and the notes lose their outer
    // blank and line break.
    EXPECT_EQ(AssistentPrompt::system("  Anna ", " - Notes: kurz\n"),
              basis +
                  "\n\nThe user's name is Anna. Address them by it when natural, and sign "
                  "emails/messages you write on their behalf with it. Never invent a different "
                  "name.\n\nABOUT THE USER (persistent context — use it to match their tone, sign "
                  "correctly, and understand names/objects they mention; never repeat it "
                  "verbatim):\n- Notes: kurz");
    EXPECT_EQ(AssistentPrompt::visionSystem, fixture("vision.txt"));
}

TEST(AssistentPrompt, KontextZeile) {
    struct Fall {
        const char* datum;
        const char* app;
        Aktionskontext::Herkunft herkunft;
        QStringList gesperrt;
        const char* erwartet;
    };
    using H = Aktionskontext::Herkunft;
    // An empty date or app drops its whole part, separator included, while the selection part is
    // present in every case. A value that is not empty goes in untrimmed: " x " yields "Date:  x
    // ·" with doubled blanks.
    const Fall faelle[] = {
        {"", "", H::keine, {}, "KONTEXT [Selected text: no]"},
        {"Montag, 14. Dezember 2026",
         "firefox",
         H::auswahl,
         {},
         "KONTEXT [Date: Montag, 14. Dezember 2026 · App: firefox · Selected text: yes (see "
         "TEXT)]"},
        // Nothing selected, the field's text is TEXT: the model must not take it for a
        // selection, and learns what a replacement replaces.
        {"",
         "gedit",
         H::feldinhalt,
         {},
         "KONTEXT [App: gedit · Selected text: no · Field text: yes (see TEXT, the focused "
         "field's whole content)]"},
        {" x ", "", H::keine, {}, "KONTEXT [Date:  x  · Selected text: no]"},
        {"",
         "",
         H::keine,
         {"A", "B"},
         "KONTEXT [Selected text: no]\nHINWEIS: Diese Fähigkeiten sind noch NICHT "
         "freigeschaltet: A, B. Wenn die Aufgabe eine davon bräuchte, nutze NICHT den Bildschirm "
         "als Ersatz — sage dem Nutzer freundlich, er soll sie in den Einstellungen unter "
         "„Assistent darf …“ aktivieren."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.erwartet);
        // The table holds UTF-8 with umlauts, middle dots and German quotes, so it is decoded
        // explicitly.
        EXPECT_EQ(AssistentPrompt::kontextZeile(QString::fromUtf8(f.datum),
                                                QString::fromUtf8(f.app), f.herkunft, f.gesperrt),
                  QString::fromUtf8(f.erwartet));
    }
}
