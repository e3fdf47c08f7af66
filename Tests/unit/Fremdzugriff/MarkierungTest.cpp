#include "Vokami/Fremdzugriff/Markierung.h"
#include "Fakes/FakeFremdzugriff.h"
#include "Hilfen/Ablauf.h"

#include <gtest/gtest.h>

// Whatever the accessibility bus could not tell, the keyboard copy gets its turn; what it
// did find is taken without touching the application or the clipboard. Once the dictation is
// over, no Ctrl+C goes to whatever has the keyboard now.
TEST(Markierung, AuswahlSonstKopie) {
    struct Fall {
        const char* name;
        std::optional<FokusElement> element;
        const char* kopiert; // what Ctrl+C puts on the clipboard; nullptr: nothing
        const char* erwartet;
        bool kopiertMit;
        bool vorbei = false; // the dictation ended before the bus answered
    };
    const Fall faelle[] = {
        {"Auswahl über den Bus", FokusElement{"text", "markiert", "ganz markiert", 7}, "anders",
         "markiert", false},
        {"kein fokussiertes Element", std::nullopt, "kopiert", "kopiert", true},
        {"Element ohne Auswahl", FokusElement{"text", "", "Inhalt", 7}, "kopiert", "kopiert", true},
        {"Auswahl nicht lesbar", FokusElement{"text", std::nullopt, "Inhalt", 7}, "kopiert",
         "kopiert", true},
        {"nichts markiert", FokusElement{"text", "", "Inhalt", 7}, nullptr, "", true},
        {"Diktat schon vorbei", std::nullopt, "kopiert", "", false, true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        FakeFremdzugriff f;
        FrontFenster vorn;
        vorn.klasse = "Gtk3Senke";
        vorn.pid = 7;
        f.front.vorn = vorn;
        f.ablage.fremdKopiert(AblageInhalt::ausText("vorher"));
        f.ax.element = fall.element;
        f.injektor.antwort = [&](const Tastenauftrag& a) {
            EXPECT_EQ(a.akkord, Tastenauftrag::Akkord::kopieren);
            if (fall.kopiert) f.ablage.fremdKopiert(AblageInhalt::ausText(fall.kopiert));
            return Tastenergebnis{true, 0x100, {}};
        };
        EXPECT_EQ(laufeAus(Markierung::lies(f.zugriff, [&] { return !fall.vorbei; }), f.planer),
                  QString(fall.erwartet));
        EXPECT_EQ(f.injektor.auftraege.size(), fall.kopiertMit ? 1u : 0u);
        EXPECT_EQ(f.ablage.text(), "vorher"); // the user's clipboard is back
    }
}
