/*
 * Runs TextInserter against fakes for the clipboard, the front window, the key injector and the
 * clock, and checks which key job goes out and what the clipboard holds afterwards. A test sets up
 * the fakes, inserts through fuegeEin, then winds f.planer on to see whether and when the user's
 * content comes back. Simulated time in f.planer drives the return, while a job's fruehestens is a
 * real steady_clock point, so the two are checked separately.
 */
#include "Vokami/Fremdzugriff/TextInserter.h"
#include "Fakes/FakeFremdzugriff.h"
#include "Hilfen/Ablauf.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
using A = Tastenauftrag::Akkord;

FrontFenster zielFenster(const QString& klasse) {
    FrontFenster f;
    f.fenster = 0x100;
    f.klasse = klasse;
    f.name = klasse.toLower();
    f.pid = 42;
    return f;
}

class TextInserterTest : public ::testing::Test {
protected:
    // gtest builds a fresh fixture for each test, so each one starts with "vorher" as foreign
    // content and Kate, which gets the ordinary paste chord, in front.
    TextInserterTest() {
        f.ablage.fremdKopiert(AblageInhalt::ausText("vorher"));
        f.front.vorn = zielFenster("Kate");
    }
    // Returns when the insertion has its result. The return of the old content may still be
    // pending in f.planer then, so tests wind the clock on themselves.
    Tastenergebnis fuegeEin(const QString& text, bool behalten = false, bool modus = false) {
        return *laufeAus(TextInserter::fuegeEin(f.zugriff, text, behalten, modus), f.planer);
    }
    FakeFremdzugriff f;
};
} // namespace

// The 15 ms between taking the clipboard and Ctrl+V are the injector's to keep (its own
// thread), so nothing the main thread does meanwhile delays the paste.
TEST_F(TextInserterTest, EinfuegenNach15msUndRueckgabe600msSpaeter) {
    int vorEinfuegen = -1;
    // Runs when the keys would be pressed, which proves that the text is in the clipboard before
    // the paste.
    f.injektor.antwort = [&](const Tastenauftrag&) {
        vorEinfuegen = f.planer.jetzt();
        EXPECT_EQ(f.ablage.text(), "Diktat");
        return Tastenergebnis{true, 0x100, {}};
    };
    const qint64 log = loggroesse();
    // Taken before the insertion starts, so the lower bound on fruehestens holds however slowly
    // the test runs.
    const auto vorher = std::chrono::steady_clock::now();
    const auto r = fuegeEin("Diktat");
    EXPECT_TRUE(r.ausgefuehrt);
    ASSERT_EQ(f.injektor.auftraege.size(), 1u);
    EXPECT_EQ(f.injektor.auftraege[0].akkord, A::einfuegen);
    EXPECT_GE(f.injektor.auftraege[0].fruehestens, vorher + std::chrono::milliseconds(15));
    EXPECT_TRUE(neueLogzeilen(log).value(0).startsWith("[DBG-CMDV] fm=Kate kw(title="));
    // The insertion may already have moved the clock past the press, so that part is subtracted:
    // with 20 ms gone it winds 579 and lands on 599.
    f.planer.vorspulen(599 - (f.planer.jetzt() - vorEinfuegen));
    EXPECT_EQ(f.ablage.text(), "Diktat");
    f.planer.vorspulen(1);
    EXPECT_EQ(f.ablage.text(), "vorher");
}

// In clipboard mode the text is taken before the target is looked up, and the 15 ms count
// from taking it: a slow lookup (a busy X server) runs inside the wait instead of before it.
TEST_F(TextInserterTest, WarteAbDerUebernahmeNichtNachDemNachsehen) {
    std::optional<std::chrono::steady_clock::time_point> nachsehen;
    f.front.beimNachsehen = [&] {
        EXPECT_EQ(f.ablage.text(), "Diktat");
        nachsehen = std::chrono::steady_clock::now();
        // Longer than the 15 ms on purpose: a wait counted from the end of the lookup would give
        // at least nachsehen + 55 ms and break the bound below.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    };
    EXPECT_TRUE(fuegeEin("Diktat", false, true).ausgefuehrt);
    ASSERT_TRUE(nachsehen);
    ASSERT_EQ(f.injektor.auftraege.size(), 1u);
    EXPECT_LE(f.injektor.auftraege[0].fruehestens, *nachsehen + std::chrono::milliseconds(15));
}

// A busy target fetches our text late: the user's content goes back only once it did, and
// at the latest ten seconds after the paste, so a slow paste never gets the old content.
TEST_F(TextInserterTest, RueckgabeErstWennDasZielDenTextGeholtHat) {
    struct Fall {
        const char* name;
        int abrufNachMs; // -1: never fetched
        int zurueckNachMs;
    };
    // zurueckNachMs is the earliest return: the text must still be there 1 ms before it and the
    // old content back at most 199 ms after it, so for 600 the checks fall at 599 and 799.
    const Fall faelle[] = {
        {"gleich geholt", 100, 600}, {"spät geholt", 2500, 2600}, {"nie geholt", -1, 10000}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        f.ablage.fremdKopiert(AblageInhalt::ausText("vorher"));
        // From here on the text counts as fetched only when the test calls holeAb.
        f.ablage.sofortAbgerufen = false;
        int gedrueckt = -1;
        f.injektor.antwort = [&](const Tastenauftrag&) {
            gedrueckt = f.planer.jetzt();
            return Tastenergebnis{true, 0x100, {}};
        };
        ASSERT_TRUE(fuegeEin("Diktat").ausgefuehrt);
        // Computed anew at each call, so the steps stay measured from the press although fuegeEin
        // has moved the clock too.
        const auto seitPaste = [&] { return f.planer.jetzt() - gedrueckt; };
        if (fall.abrufNachMs >= 0) {
            f.planer.vorspulen(fall.abrufNachMs - seitPaste());
            f.ablage.holeAb();
        }
        // At the latest one check interval after the step that may give it back.
        f.planer.vorspulen(fall.zurueckNachMs - 1 - seitPaste());
        EXPECT_EQ(f.ablage.text(), "Diktat") << seitPaste();
        f.planer.vorspulen(200);
        EXPECT_EQ(f.ablage.text(), "vorher") << seitPaste();
    }
}

// The paste is done once the target has fetched the text (the caller shows the diff panel
// next), or after 200 ms at the latest when it never does.
TEST_F(TextInserterTest, FertigWennDasZielDenTextHat) {
    struct Fall {
        const char* name;
        int abrufNachMs; // -1: never fetched
        int fertigNachMs;
    };
    const Fall faelle[] = {{"sofort", 0, 0}, {"nach 30 ms", 30, 30}, {"nie", -1, 200}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        f.ablage.sofortAbgerufen = false;
        int gedrueckt = -1;
        f.injektor.antwort = [&](const Tastenauftrag&) {
            gedrueckt = f.planer.jetzt();
            // A fetch at 0 happens before the injector has even answered; a later one is planned
            // on the fake clock and captures only this, because it runs after this lambda has
            // returned.
            if (fall.abrufNachMs == 0)
                f.ablage.holeAb();
            else if (fall.abrufNachMs > 0)
                f.planer.plane(fall.abrufNachMs, nullptr, [this] { f.ablage.holeAb(); });
            return Tastenergebnis{true, 0x100, {}};
        };
        ASSERT_TRUE(fuegeEin("Diktat").ausgefuehrt);
        EXPECT_NEAR(f.planer.jetzt() - gedrueckt, fall.fertigNachMs, 1);
        // Longer than the ten second limit, so even the round without a fetch ends its loan before
        // the next begins.
        f.planer.vorspulen(11000); // the loan goes back
    }
}

TEST_F(TextInserterTest, BehaltenOderAblagemodusLassenDenTextLiegen) {
    // Either flag alone is enough to cancel the return; 2000 ms is well past the usual 600.
    for (auto [behalten, modus] : {std::pair{true, false}, std::pair{false, true}}) {
        EXPECT_TRUE(fuegeEin("bleibt", behalten, modus).ausgefuehrt);
        f.planer.vorspulen(2000);
        EXPECT_EQ(f.ablage.text(), "bleibt");
    }
    EXPECT_EQ(f.injektor.auftraege.size(), 2u);
}

TEST_F(TextInserterTest, OhneSynthetischeTastenBleibtDerTextUndMeldetFehlschlag) {
    // No key job is sent, yet the text is still put in the clipboard and stays there.
    f.injektor.istBereit = false;
    const auto r = fuegeEin("Diktat");
    EXPECT_FALSE(r.ausgefuehrt);
    EXPECT_TRUE(f.injektor.auftraege.empty());
    f.planer.vorspulen(2000);
    EXPECT_EQ(f.ablage.text(), "Diktat");
}

TEST_F(TextInserterTest, FehlgeschlagenesEinfuegenLaesstDenTextInDerAblage) {
    // Here a job does go out and fails, and the return that follows a successful paste must not
    // happen.
    f.injektor.antwort = [](const Tastenauftrag&) { return Tastenergebnis{false, 0, "weg"}; };
    EXPECT_FALSE(fuegeEin("Diktat").ausgefuehrt);
    f.planer.vorspulen(2000);
    EXPECT_EQ(f.ablage.text(), "Diktat");
}

TEST_F(TextInserterTest, TerminalsBekommenIhrenWeg) {
    struct Fall {
        const char* klasse;
        Tastenauftrag::Art art;
        A akkord;
        const char* ablageDanach;
    };
    // The chord in the XTerm row is never compared, since that job is of the text kind.
    const Fall faelle[] = {
        {"Gnome-terminal", Tastenauftrag::Art::akkord, A::einfuegenTerminal, "vorher"},
        {"kitty", Tastenauftrag::Art::akkord, A::einfuegenTerminal, "vorher"},
        {"XTerm", Tastenauftrag::Art::text, A::einfuegen, "vorher"}, // typed: clipboard untouched
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.klasse);
        // Leaves only this round's job to count. The clipboard needs no reset, as each row must
        // end with "vorher" again.
        f.injektor.auftraege.clear();
        f.front.vorn = zielFenster(fall.klasse);
        EXPECT_TRUE(fuegeEin("ls -l").ausgefuehrt);
        f.planer.vorspulen(2000);
        ASSERT_EQ(f.injektor.auftraege.size(), 1u);
        EXPECT_EQ(f.injektor.auftraege[0].art, fall.art);
        if (fall.art == Tastenauftrag::Art::akkord)
            EXPECT_EQ(f.injektor.auftraege[0].akkord, fall.akkord);
        else
            EXPECT_EQ(f.injektor.auftraege[0].text, "ls -l");
        EXPECT_EQ(f.ablage.text(), fall.ablageDanach);
    }
}

TEST_F(TextInserterTest, ZuGrosseAblageWirdNichtAngefasstSondernGetippt) {
    AblageInhalt gross = AblageInhalt::ausText("riesig");
    // Marks the content as only partly held, so it could not be given back in full; the text is
    // typed although Kate would take a paste.
    gross.vollstaendig = false;
    f.ablage.fremdKopiert(gross);
    EXPECT_TRUE(fuegeEin("Diktat").ausgefuehrt);
    ASSERT_EQ(f.injektor.auftraege.size(), 1u);
    EXPECT_EQ(f.injektor.auftraege[0].art, Tastenauftrag::Art::text);
    EXPECT_EQ(f.ablage.geschrieben, 0);
}

TEST_F(TextInserterTest, LeeresUndNichtsZuLoeschenSendetNichts) {
    // The results are checked without winding the clock: empty text and a count of zero or less
    // succeed at once.
    EXPECT_TRUE(TextInserter::tippe(f.zugriff, "").erfuellt());
    EXPECT_TRUE(TextInserter::loescheZeichen(f.zugriff, 0).erfuellt());
    EXPECT_TRUE(TextInserter::loescheZeichen(f.zugriff, -3).erfuellt());
    EXPECT_TRUE(f.injektor.auftraege.empty());
}

TEST_F(TextInserterTest, ZuruecknehmenGehtNurAnsZielfenster) {
    TextInserter::tippe(f.zugriff, "Hallo");
    TextInserter::loescheZeichen(f.zugriff, 3);
    TextInserter::simuliereCmdZ(f.zugriff, 0x200);
    ASSERT_EQ(f.injektor.auftraege.size(), 3u);
    EXPECT_TRUE(f.injektor.auftraege[0].liefertText);
    EXPECT_FALSE(f.injektor.auftraege[0].nurZumZiel);
    EXPECT_EQ(f.injektor.auftraege[1].anzahl, 3);
    EXPECT_TRUE(f.injektor.auftraege[1].nurZumZiel);
    // Deleting is bound to the target but names no window here, whereas undo carries the window it
    // was given.
    EXPECT_EQ(f.injektor.auftraege[1].zielFenster, 0u);
    EXPECT_TRUE(f.injektor.auftraege[2].nurZumZiel);
    EXPECT_EQ(f.injektor.auftraege[2].zielFenster, 0x200u);
    EXPECT_EQ(f.injektor.auftraege[2].akkord, A::rueckgaengig);
}
