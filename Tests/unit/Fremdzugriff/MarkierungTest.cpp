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

// Before a replacement, what the context came from becomes the selection: a selection
// stays, a field's whole text is selected and must be seen selected; anything else
// (the field changed, the toolkit refused, the selection never showed, no context) is
// refused, so the new text never lands beside the old.
TEST(Markierung, WaehltZumErsetzen) {
    const QString satz = QStringLiteral("Remind me to call my sister tomorrow morning.");
    struct Fall {
        const char* name;
        Aktionskontext kontext;
        QString wert; // the field's text now
        bool waehlbar, kommtAn;
        bool erwartet;
        int versuche; // requests to the accessibility bus
    };
    const Fall faelle[] = {
        {"Auswahl bleibt", Aktionskontext::auswahl(QStringLiteral("call")), satz, true, true, true,
         0},
        {"Feldinhalt markiert", Aktionskontext::feldinhalt(satz), satz, true, true, true, 1},
        {"Feld geändert", Aktionskontext::feldinhalt(satz), satz + QStringLiteral(" Noch was"),
         true, true, false, 1},
        {"Toolkit lehnt ab", Aktionskontext::feldinhalt(satz), satz, false, true, false, 1},
        {"Markierung kommt nie an", Aktionskontext::feldinhalt(satz), satz, true, false, false, 1},
        {"kein Kontext", Aktionskontext{}, satz, true, true, false, 0},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        FakeFremdzugriff f;
        FrontFenster vorn;
        vorn.pid = 7;
        f.front.vorn = vorn;
        f.ax.element = FokusElement{"text", QString(), fall.wert, 7};
        f.ax.waehlbar = fall.waehlbar;
        f.ax.auswahlKommtAn = fall.kommtAn;
        EXPECT_EQ(laufeAus(Markierung::waehleZumErsetzen(f.zugriff, fall.kontext), f.planer),
                  fall.erwartet);
        EXPECT_EQ(f.ax.waehlversuche, fall.versuche);
        if (fall.versuche > 0) {
            EXPECT_EQ(f.ax.gefragtePids.front(), 7);
        }
        EXPECT_TRUE(f.injektor.auftraege.empty()); // no key reaches the application
    }
}
