// The demo data the window modes write afresh in every run.
#include "Vokami/Render/FensterModi.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QObject>

#include <gtest/gtest.h>

// Each row passes its filling function as a pointer, so one loop covers both kinds of history. The
// row fixes the language, the expected texts and the single kind every entry must have.
TEST(RenderDemodaten, VerlaeufeJeSpracheUndWiederholbar) {
    struct Fall {
        const char* sprache;
        std::shared_ptr<Speicher> (*fuelle)(const QString&);
        QStringList texte; // newest first
        QString art;
    };
    const Fall faelle[] = {
        {"de",
         &FensterModi::panelVerlauf,
         {"Die Frage, ob der Server überhaupt noch nötig ist.",
          "Ja, lass dir mal eine Liste geben, welche Modelle alle da sind."},
         "Diktat"},
        {"en",
         &FensterModi::panelVerlauf,
         {"The question of whether the server is even still needed.",
          "Let me get a list of which models are available."},
         "Diktat"},
        // Any language but exactly "en" takes the German texts.
        {"EN",
         &FensterModi::panelVerlauf,
         {"Die Frage, ob der Server überhaupt noch nötig ist.",
          "Ja, lass dir mal eine Liste geben, welche Modelle alle da sind."},
         "Diktat"},
        {"en",
         &FensterModi::glasverlaufVerlauf,
         {"Hi Tom, can we move the call to Thursday, 3pm? Thanks!",
          "Hi Tom, small change — could we move our call to Thursday at 3pm? Works better on my "
          "end. Thanks!",
          "421.20 — exact, straight from the calculator tool."},
         "Aktion"},
        {"fr",
         &FensterModi::glasverlaufVerlauf,
         {"Hi Tom, können wir den Call auf Donnerstag 15 Uhr legen? Danke!",
          "Hi Tom, kleine Änderung — können wir unseren Call auf Donnerstag 15 Uhr legen? Passt "
          "mir besser. Danke!",
          "421,20 — exakt, direkt aus dem Rechner-Werkzeug."},
         "Aktion"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.sprache);
        // The second pass fills the history again in the same process. Because the whole list is
        // compared, entries left over from the first pass would show up as extra texts.
        for (int lauf = 0; lauf < 2; ++lauf) {
            const VerlaufStore store(f.fuelle(QString::fromUtf8(f.sprache)));
            QStringList texte;
            for (const auto& e : store.eintraege()) {
                texte.append(e.text);
                EXPECT_EQ(e.art, f.art);
                EXPECT_EQ(e.datum, FensterModi::demoUhr());
            }
            EXPECT_EQ(texte, f.texte);
        }
    }
    // The list runs newest first, so last() is the oldest entry. Its question fits the text it
    // carries: 18% of 2,340 is 0.18 × 2340 = 421.20.
    const VerlaufStore aktionen(FensterModi::glasverlaufVerlauf("en"));
    EXPECT_EQ(aktionen.eintraege().last().gesagt, std::optional<QString>("what's 18% of 2,340?"));
    EXPECT_EQ(aktionen.eintraege().first().gesagt, std::optional<QString>("now make it shorter"));
    // A dictation has no spoken instruction beside its text, so gesagt must be an empty optional
    // here, not an empty string.
    const VerlaufStore diktate(FensterModi::panelVerlauf("en"));
    EXPECT_FALSE(diktate.eintraege().first().gesagt);
}

TEST(RenderDemodaten, Statistik) {
    // The holder is declared before the statistics that are made with it, so it is still alive for
    // both demoStat calls and is destroyed last.
    QObject halter;
    const auto s = FensterModi::demoStat(&halter);
    EXPECT_EQ(s->werte().woerter, 1234);
    // Saved time is kept in seconds: 1680 s are 28 minutes.
    EXPECT_EQ(s->werte().sekundenGespart, 1680.0);
    EXPECT_EQ(s->werte().streakTage, 5);
    EXPECT_EQ(s->werte().diktate, 42);
    EXPECT_EQ(s->spezialErreicht(), QSet<QString>{"spz_nachteule"});
    EXPECT_EQ(s->speicher()->ganzzahlWert("statVokGelernt"), 4);
    // Only shows: a result counted through it writes nothing.
    EXPECT_TRUE(s->erfasse("eins zwei drei", 2).isEmpty());
    // Had the three words counted above reached the stored data, a fresh demoStat would show 1237
    // instead of 1234.
    EXPECT_EQ(FensterModi::demoStat(&halter)->werte().woerter, 1234);
}
