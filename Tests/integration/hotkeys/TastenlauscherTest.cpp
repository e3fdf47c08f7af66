#include "Gegenstellen/BildschirmschonerGegenstelle.h"
#include "Hilfen/DbusSitzung.h"
#include "Hilfen/EchteTastatur.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/Warten.h"
#include "Plattform/Sitzung/DBusBildschirmsperre.h"
#include "Plattform/X11/X11Injektor.h"
#include "Plattform/X11/X11Tastenlauscher.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Tasten/Modifier.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

// Xlib last: its macros break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

// The listener against a real X server: XTest is the user's keyboard, a plain window the
// application that has the focus.

namespace {

using A = HotkeyAktion::Art;
using Aktionen = QList<HotkeyAktion>;

HotkeyRegel modifierTaste(qint64 code, HotkeyRegel::Art art = HotkeyRegel::Art::normal) {
    return {code, 0, true, art, QStringLiteral("Taste %1").arg(code)};
}
HotkeyRegel superShiftL() {
    return {37, Tastennamen::flagCommand | Tastennamen::flagShift, false, HotkeyRegel::Art::normal,
            QStringLiteral("⌘⇧L")};
}
HotkeyRegel einfacheTaste(qint64 code) {
    return {code, 0, false, HotkeyRegel::Art::normal, QStringLiteral("Taste %1").arg(code)};
}

class Tastenlauscher : public EchteTastatur {
protected:
    void SetUp() override {
        EchteTastatur::SetUp();
        if (HasFatalFailure()) return;
        lauscher = std::make_unique<X11Tastenlauscher>(eigene);
        QObject::connect(lauscher.get(), &X11Tastenlauscher::ausgeloest,
                         [this](const Aktionen& a) { gemeldet.push_back(a); });
        QObject::connect(lauscher.get(), &X11Tastenlauscher::escapeGedrueckt,
                         [this] { ++escapes; });
    }
    void TearDown() override { lauscher.reset(); }

    // Starts with these rules and waits until the listener holds the expected grabs.
    void starte(std::vector<HotkeyRegel> regeln, int griffe, bool lockPerTaste = false) {
        lauscher->setzeLockPerTaste(lockPerTaste);
        lauscher->setzeRegeln(std::move(regeln));
        ASSERT_TRUE(lauscher->starte());
        ASSERT_TRUE(warteBis([&] { return lauscher->anzahlGriffe() == griffe; }));
    }

    // Runs the key steps, then waits until the listener has handled every resulting event
    // and its reports have reached the main thread.
    Aktionen nach(int ereignisse, const std::function<void()>& schritte) {
        gemeldet.clear();
        EXPECT_TRUE(bisVerarbeitet(*lauscher, ereignisse, schritte));
        Aktionen alle;
        for (const auto& a : gemeldet)
            alle += a;
        return alle;
    }

    // The lock combination, a tap of left Control and Escape: what the listener reports.
    Aktionen lockControlUndEscape() {
        return nach(10, [&] {
            akkord({"Super_L", "Shift_L", "l"});
            tastatur->tippe(kc("Control_L"));
            tastatur->tippe(kc("Escape"));
        });
    }

    bool senkeHatL() { return senke->hat(kc("l"), true) || senke->hat(kc("l"), false); }

    // Types `taste` while another client holds the server and `aendern` runs on a second
    // thread: the server takes the change only after those keys, however soon the listener
    // hears of it. What the listener made of the keys.
    Aktionen tippeVorAenderung(int taste, const std::function<void()>& aendern) {
        Display* halter = XOpenDisplay(nullptr);
        EXPECT_NE(halter, nullptr);
        if (!halter) return {};
        XGrabServer(halter);
        XSync(halter, False);
        std::thread faden(aendern);
        const Aktionen aktionen = nach(2, [&] {
            XTestFakeKeyEvent(halter, unsigned(taste), True, CurrentTime);
            XTestFakeKeyEvent(halter, unsigned(taste), False, CurrentTime);
            XUngrabServer(halter);
            XSync(halter, False);
        });
        faden.join();
        XCloseDisplay(halter);
        return aktionen;
    }

    static bool startetOderEndet(const Aktionen& aktionen) {
        return std::any_of(aktionen.begin(), aktionen.end(), [](const HotkeyAktion& a) {
            return a.art == A::tasteRunter || a.art == A::loslassen;
        });
    }

    std::unique_ptr<X11Tastenlauscher> lauscher;
    std::vector<Aktionen> gemeldet;
    int escapes = 0;
};

TEST_F(Tastenlauscher, ModifierTasteWirdBeobachtetUndNichtGeschluckt) {
    starte({modifierTaste(59)}, 0);
    EXPECT_EQ(nach(1, [&] { tastatur->druecke(kc("Control_L")); }),
              Aktionen({{0, A::tasteRunter}}));
    EXPECT_EQ(nach(1, [&] { tastatur->lasse(kc("Control_L")); }), Aktionen({{0, A::loslassen}}));
    EXPECT_TRUE(senke->warteAuf(kc("Control_L"), true));
    EXPECT_TRUE(senke->warteAuf(kc("Control_L"), false));
}

TEST_F(Tastenlauscher, KombinationWirdGeschlucktAndereKombinationenNicht) {
    starte({superShiftL()}, 1);

    EXPECT_EQ(nach(6, [&] { akkord({"Super_L", "Shift_L", "l"}); }), Aktionen({{0, A::toggle}}));
    // Num Lock and Caps Lock do not change what the hotkey is.
    for (const char* sperre : {"Num_Lock", "Caps_Lock"}) {
        SCOPED_TRACE(sperre);
        EXPECT_EQ(nach(8,
                       [&] {
                           tastatur->tippe(kc(sperre));
                           akkord({"Super_L", "Shift_L", "l"});
                       }),
                  Aktionen({{0, A::toggle}}));
        nach(2, [&] { tastatur->tippe(kc(sperre)); });
    }
    ASSERT_TRUE(senke->warteAuf(kc("Shift_L"), false));
    EXPECT_FALSE(senkeHatL());

    EXPECT_EQ(nach(4, [&] { akkord({"Control_L", "l"}); }), Aktionen());
    EXPECT_TRUE(senke->warteAuf(kc("l"), true));
    EXPECT_TRUE(senke->warteAuf(kc("l"), false));

    senke->empfangen();
    EXPECT_EQ(nach(8, [&] { akkord({"Super_L", "Shift_L", "Control_L", "l"}); }), Aktionen());
    EXPECT_TRUE(senke->warteAuf(kc("Control_L"), false));
    EXPECT_EQ(std::count(senke->empfangen().begin(), senke->empfangen().end(),
                         XSenke::Taste{kc("l"), true}),
              2);
}

// Whatever is reported after starte() or a new rule set already works: the grabs are held
// when they return, and keys pressed right after them are the listener's, never the
// focused application's.
TEST_F(Tastenlauscher, GriffeStehenSobaldStartUndAenderungZurueckkehren) {
    lauscher->setzeRegeln({superShiftL()});
    ASSERT_TRUE(lauscher->starte());
    EXPECT_EQ(lauscher->anzahlGriffe(), 1);
    EXPECT_EQ(nach(6, [&] { akkord({"Super_L", "Shift_L", "l"}); }), Aktionen({{0, A::toggle}}));

    lauscher->setzeRegeln({superShiftL(), einfacheTaste(101)}); // F9
    EXPECT_EQ(lauscher->anzahlGriffe(), 2);
    const int f9 = kc("F9");
    EXPECT_EQ(nach(2, [&] { tastatur->tippe(f9); }),
              Aktionen({{1, A::tasteRunter}, {1, A::loslassen}}));
    // The modifiers pass; their release comes after all that L and F9 could bring.
    tastatur->tippe(kc("Control_L"));
    ASSERT_TRUE(senke->warteAuf(kc("Control_L"), false));
    EXPECT_FALSE(senkeHatL());
    EXPECT_FALSE(senke->hat(f9, true) || senke->hat(f9, false));
}

TEST_F(Tastenlauscher, EinfacheTasteWirdGeschlucktWiederholungenVerworfen) {
    starte({einfacheTaste(101)}, 1); // F9
    const int f9 = kc("F9");
    EXPECT_EQ(nach(3,
                   [&] {
                       tastatur->druecke(f9);
                       tastatur->druecke(f9);
                       tastatur->lasse(f9);
                   }),
              Aktionen({{0, A::tasteRunter}, {0, A::loslassen}}));
    tastatur->tippe(kc("a"));
    ASSERT_TRUE(senke->warteAuf(kc("a"), false));
    EXPECT_FALSE(senke->hat(f9, true));
}

// Releasing one of two held Control keys is a release, although Control is still held.
TEST_F(Tastenlauscher, BeideControlTastenLoslassenIstLoslassen) {
    starte({modifierTaste(59), modifierTaste(62)}, 0);
    EXPECT_EQ(
        nach(4,
             [&] {
                 tastatur->druecke(kc("Control_L"));
                 tastatur->druecke(kc("Control_R"));
                 tastatur->lasse(kc("Control_L"));
                 tastatur->lasse(kc("Control_R"));
             }),
        Aktionen({{0, A::tasteRunter}, {1, A::tasteRunter}, {0, A::loslassen}, {1, A::loslassen}}));
}

TEST_F(Tastenlauscher, ZweiManagerEinesEreignissesInManagerReihenfolge) {
    starte({modifierTaste(59), modifierTaste(59, HotkeyRegel::Art::nurToggle)}, 0, true);
    nach(1, [&] { tastatur->druecke(kc("Control_L")); });
    ASSERT_EQ(gemeldet.size(), 1u);
    EXPECT_EQ(gemeldet[0], Aktionen({{0, A::tasteRunter}, {1, A::toggle}}));
    nach(1, [&] { tastatur->lasse(kc("Control_L")); });
}

TEST_F(Tastenlauscher, EigeneSynthetischeEingabeLoestNichtsAus) {
    starte({modifierTaste(59)}, 0);
    eigene.beginne();
    EXPECT_EQ(nach(2, [&] { tastatur->tippe(kc("Control_L")); }), Aktionen());
    eigene.beende();
    ASSERT_TRUE(warteBis([&] { return !eigene.aktiv(); }));
    EXPECT_EQ(nach(2, [&] { tastatur->tippe(kc("Control_L")); }),
              Aktionen({{0, A::tasteRunter}, {0, A::loslassen}}));
}

// The injector's own keys (its Control with Z) never reach the rules, and the user's key
// right after its job does, however soon: the marks around the job sit in the server's
// event order, no grace period swallows what follows.
TEST_F(Tastenlauscher, EigenerAuftragLoestNichtsAusDerNaechsteDruckSchon) {
    starte({modifierTaste(59)}, 0);
    X11Injektor injektor(eigene, {});
    ASSERT_TRUE(injektor.bereit());
    for (int runde = 0; runde < 5; ++runde) {
        SCOPED_TRACE(runde);
        const auto aktionen = nach(6, [&] {
            auto z = injektor.reiheEin(Tastenauftrag::taste(Tastenauftrag::Akkord::rueckgaengig));
            ASSERT_TRUE(warteBis([&] { return z.erfuellt(); }));
            EXPECT_TRUE(z.wert()->ausgefuehrt);
            tastatur->tippe(kc("Control_L"));
        });
        EXPECT_EQ(aktionen, Aktionen({{0, A::tasteRunter}, {0, A::loslassen}}));
    }
}

TEST_F(Tastenlauscher, EscapeWirdGemeldetUndDurchgelassen) {
    starte({modifierTaste(59)}, 0);
    nach(2, [&] { tastatur->tippe(kc("Escape")); });
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(senke->warteAuf(kc("Escape"), true));
}

// Off while a hotkey is recorded, and game mode: keys pass, managers hear nothing,
// Escape is still reported; switching on again (twice) restores the grab.
TEST_F(Tastenlauscher, AusschaltenUndGameModeLassenAllesDurch) {
    struct Fall {
        const char* name;
        std::function<void(X11Tastenlauscher&, bool)> stumm;
    };
    const Fall faelle[] = {
        {"aus", [](X11Tastenlauscher& l, bool s) { l.setzeAn(!s); }},
        {"gameMode", [](X11Tastenlauscher& l, bool s) { l.setzeGameMode(s); }},
    };
    starte({superShiftL(), modifierTaste(59)}, 1);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        f.stumm(*lauscher, true);
        ASSERT_TRUE(warteBis([&] { return lauscher->anzahlGriffe() == 0; }));
        senke->empfangen();
        const int vorher = escapes;
        EXPECT_EQ(lockControlUndEscape(), Aktionen());
        EXPECT_EQ(escapes, vorher + 1);
        EXPECT_TRUE(senke->warteAuf(kc("l"), true));

        f.stumm(*lauscher, false);
        f.stumm(*lauscher, false);
        ASSERT_TRUE(warteBis([&] { return lauscher->anzahlGriffe() == 1; }));
        EXPECT_EQ(nach(2, [&] { tastatur->tippe(kc("Control_L")); }),
                  Aktionen({{1, A::tasteRunter}, {1, A::loslassen}}));
    }
}

// A hotkey just recorded: the key it was recorded with came before the new rule and starts
// nothing, the next press does, whenever the listener reads them.
TEST_F(Tastenlauscher, NeueRegelGiltAbIhrerStelleImEreignisstrom) {
    starte({modifierTaste(59)}, 0);
    const int f8 = kc("F8");
    const Aktionen davor =
        tippeVorAenderung(f8, [&] { lauscher->setzeRegeln({einfacheTaste(100)}); });
    EXPECT_FALSE(startetOderEndet(davor)) << davor.size();
    EXPECT_EQ(nach(2, [&] { tastatur->tippe(f8); }),
              Aktionen({{0, A::tasteRunter}, {0, A::loslassen}}));
}

// Switched on again after a recording: keys the server saw before that stay silent, the
// next press counts.
TEST_F(Tastenlauscher, EinschaltenGiltAbSeinerStelleImEreignisstrom) {
    starte({einfacheTaste(100)}, 1);
    const int f8 = kc("F8");
    lauscher->setzeAn(false);
    ASSERT_TRUE(warteBis([&] { return lauscher->anzahlGriffe() == 0; }));
    EXPECT_EQ(tippeVorAenderung(f8, [&] { lauscher->setzeAn(true); }), Aktionen());
    EXPECT_EQ(nach(2, [&] { tastatur->tippe(f8); }),
              Aktionen({{0, A::tasteRunter}, {0, A::loslassen}}));
}

// Another program holds the combination: one log line, that hotkey stays off, the others
// work and nothing crashes. Core grabs (most desktops) and XInput 2 grabs both count.
TEST_F(Tastenlauscher, FremderGriffWirdGemeldetUndUebergangen) {
    for (bool xi2 : {false, true}) {
        SCOPED_TRACE(xi2 ? "XInput 2" : "core");
        Display* anderer = XOpenDisplay(nullptr);
        ASSERT_NE(anderer, nullptr);
        const int l = XKeysymToKeycode(anderer, XStringToKeysym("l"));
        if (xi2) {
            unsigned char m[XIMaskLen(XI_LASTEVENT)] = {};
            XISetMask(m, XI_KeyPress);
            XIEventMask em{XIAllMasterDevices, int(sizeof m), m};
            XIGrabModifiers mods{int(ShiftMask | Mod4Mask), 0};
            XIGrabKeycode(anderer, XIAllMasterDevices, l, DefaultRootWindow(anderer),
                          XIGrabModeAsync, XIGrabModeAsync, False, &em, 1, &mods);
        } else {
            XGrabKey(anderer, l, ShiftMask | Mod4Mask, DefaultRootWindow(anderer), False,
                     GrabModeAsync, GrabModeAsync);
        }
        XSync(anderer, False);

        QFile::remove(geschriebenesLog());
        lauscher = std::make_unique<X11Tastenlauscher>(eigene);
        QObject::connect(lauscher.get(), &X11Tastenlauscher::ausgeloest,
                         [this](const Aktionen& a) { gemeldet.push_back(a); });
        starte({superShiftL(), modifierTaste(59)}, 0);
        QFile datei(geschriebenesLog());
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        const QString inhalt = QString::fromUtf8(datei.readAll());
        EXPECT_EQ(inhalt.count(QStringLiteral("FEHLER: HotkeyTap: konnte nicht erstellt werden "
                                              "(⌘⇧L ist von einem anderen Programm belegt)")),
                  1)
            << inhalt.toStdString();

        EXPECT_EQ(nach(6, [&] { akkord({"Super_L", "Shift_L", "l"}); }), Aktionen());
        EXPECT_EQ(nach(2, [&] { tastatur->tippe(kc("Control_L")); }),
                  Aktionen({{1, A::tasteRunter}, {1, A::loslassen}}));
        lauscher.reset();
        XCloseDisplay(anderer);
    }
}

// A locker's grab does not stop raw events: while the screen saver says the screen is
// locked, nothing fires, not even Escape; when it unlocks, hotkeys work again.
TEST_F(Tastenlauscher, GesperrterBildschirmLoestNichtsAus) {
    DbusSitzung bus;
    ASSERT_TRUE(bus.laeuft());
    BildschirmschonerGegenstelle schoner(bus.adresse(), true);
    ASSERT_TRUE(schoner.registriert());
    DBusBildschirmsperre sperre(bus.verbindung(),
                                QDBusConnection(QStringLiteral("kein-systembus")));
    QObject::connect(&sperre, &Bildschirmsperre::geaendert, lauscher.get(),
                     &X11Tastenlauscher::setzeBildschirmGesperrt);
    starte({superShiftL(), modifierTaste(59)}, 1);
    sperre.starte();
    ASSERT_TRUE(warteBis([&] { return sperre.gesperrt(); }));
    ASSERT_TRUE(warteBis([&] { return lauscher->anzahlGriffe() == 0; }));

    EXPECT_EQ(lockControlUndEscape(), Aktionen());
    EXPECT_EQ(escapes, 0);

    schoner.setzeAktiv(false);
    ASSERT_TRUE(warteBis([&] { return !sperre.gesperrt(); }));
    ASSERT_TRUE(warteBis([&] { return lauscher->anzahlGriffe() == 1; }));
    EXPECT_EQ(nach(2, [&] { tastatur->tippe(kc("Control_L")); }),
              Aktionen({{1, A::tasteRunter}, {1, A::loslassen}}));
    lauscher.reset();
}

} // namespace
