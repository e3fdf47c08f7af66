/*
 * Feeds single agent log lines to AgentStatus::aus and checks which status text, if any, comes
 * back for the user.
 */
#include "Vokami/Agent/AgentStatus.h"
#include "VokamiCore/Texte/Texte.h"

#include <gtest/gtest.h>

TEST(AgentStatus, Tabelle) {
    // The texts depend on the language set here, and the last check expects German wording.
    Texte::setzeSprache("de");
    struct Fall {
        const char* zeile;
        const char* schluessel; // nullptr: nothing
    };
    // Only the first name decides: rechne alone has a status, but behind github_create_issue it
    // yields nothing. Blanks around a name are dropped, while upper case or a blank before the
    // arrow prevents a match.
    const Fall faelle[] = {
        {"→ Tool-Calls: datei_lesen, rechne", "agent.dateilesen"},
        {"→ Tool-Calls: rechne", "agent.rechnet"},
        {"→ Tool-Calls:\t web_oeffnen ,bildschirm_lesen", "agent.steuert"},
        {"→ Tool-Calls: ui_lesen", "agent.uiliest"},
        {"→ Tool-Calls: datei_papierkorb", "agent.dateiorg"},
        {"→ Tool-Calls: shell_ausfuehren", "agent.shellstatus"},
        {"→ Tool-Calls: github_create_issue, rechne", nullptr},
        {"→ Tool-Calls: app_woerterbuch", nullptr},
        {"→ Tool-Calls: antworte", nullptr},
        {"→ Tool-Calls: Rechne", nullptr},
        {"→ Tool-Calls:", nullptr},
        {"→ Tool-Calls:   ", nullptr},
        {"→ Tool-Calls: , rechne", nullptr}, // the first piece is a blank one
        {" → Tool-Calls: rechne", nullptr},
        {"Runde 1: 3 Nachrichten, 5 Werkzeuge", nullptr},
        {"   ✓ rechne → ok (4 Z.)", nullptr},
        {"→ kein Tool-Call, Klartext-Antwort (3 Z.)", nullptr},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        const auto text = AgentStatus::aus(QString::fromUtf8(f.zeile));
        if (!f.schluessel)
            EXPECT_FALSE(text.has_value());
        else
            EXPECT_EQ(text.value_or("<nichts>"), Texte::text(QString::fromLatin1(f.schluessel)));
    }
    // The table compares with Texte::text itself, so this line pins one real wording.
    EXPECT_EQ(*AgentStatus::aus("→ Tool-Calls: rechne"), "Rechnet …");
}
