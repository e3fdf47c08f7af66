#include "Hilfen/EchteTastatur.h"
#include "Hilfen/VierHotkeys.h"
#include "Hilfen/Warten.h"
#include "Plattform/X11/X11Tastenlauscher.h"
#include "Vokami/Hotkeys/HotkeyManager.h"
#include "Vokami/Hotkeys/HotkeyTap.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/Planer.h"

#include <QTimer>

#include <gtest/gtest.h>

// The whole chain on a real X server with the default hotkeys: XTest key → listener
// thread → main thread → the four managers with the real scheduler.

namespace {

using Protokoll = std::vector<std::string>;

constexpr int verzoegerungMs = 300;

class HotkeyKette : public EchteTastatur {
protected:
    void SetUp() override {
        EchteTastatur::SetUp();
        if (HasFatalFailure()) return;

        Einstellungen e(speicher);
        e.setze(Einst::startVerzoegerungAktiv, true);
        e.setze(Einst::startVerzoegerungMs, verzoegerungMs);
        e.setze(Einst::lockPerTaste, true);

        auto l = std::make_unique<X11Tastenlauscher>(eigene);
        lauscher = l.get();
        tap = std::make_unique<HotkeyTap>(hotkeys.alle(), std::move(l), speicher);
        ASSERT_TRUE(tap->starte());
        ASSERT_TRUE(warteBis([&] { return lauscher->anzahlGriffe() == 1; }));
    }
    void TearDown() override { tap.reset(); }

    // Runs the key steps and waits until the main thread has seen what came of them.
    void nach(int ereignisse, const std::function<void()>& schritte) {
        ASSERT_TRUE(bisVerarbeitet(*lauscher, ereignisse, schritte));
    }
    void akkord(std::initializer_list<const char*> tasten) {
        nach(int(2 * tasten.size()), [&] { EchteTastatur::akkord(tasten); });
    }
    // Lets every start item planned so far run (timers fire in deadline order).
    void wartePlanerAb() {
        bool vorbei = false;
        QTimer::singleShot(verzoegerungMs + 50, [&] { vorbei = true; });
        ASSERT_TRUE(warteBis([&] { return vorbei; }));
    }

    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    QtPlaner planer;
    VierHotkeys hotkeys{speicher, planer};
    Protokoll& protokoll = hotkeys.protokoll;
    X11Tastenlauscher* lauscher = nullptr;
    std::unique_ptr<HotkeyTap> tap;
};

// Holding left Control starts after the delay and releasing stops, while the focused
// window receives every Control event.
TEST_F(HotkeyKette, ControlHaltenStartetNachVerzoegerungUndGehtDurch) {
    nach(1, [&] { tastatur->druecke(kc("Control_L")); });
    EXPECT_TRUE(hotkeys.diktat->startAusstehend());
    EXPECT_EQ(protokoll, Protokoll{});
    ASSERT_TRUE(warteBis([&] { return hotkeys.diktat->aufnahmeLaeuft(); }));
    EXPECT_EQ(protokoll, Protokoll{"diktat start"});
    nach(1, [&] { tastatur->lasse(kc("Control_L")); });
    EXPECT_EQ(protokoll, (Protokoll{"diktat start", "diktat stop"}));
    EXPECT_TRUE(senke->warteAuf(kc("Control_L"), true));
    EXPECT_TRUE(senke->warteAuf(kc("Control_L"), false));
}

TEST_F(HotkeyKette, KurzerTippStartetNichts) {
    nach(2, [&] { tastatur->tippe(kc("Control_L")); });
    wartePlanerAb();
    EXPECT_EQ(protokoll, Protokoll{});
    EXPECT_FALSE(hotkeys.diktat->aufnahmeLaeuft());
}

// Without the separate lock key, a second press within 0.35 s of a short tap locks; the
// lock combination is then not ours and reaches the window.
TEST_F(HotkeyKette, DoppeltippSperrtUndDerNaechsteDruckStoppt) {
    Einstellungen(speicher).setze(Einst::lockPerTaste, false);
    tap->aktualisiere();
    ASSERT_TRUE(warteBis([&] { return lauscher->anzahlGriffe() == 0; }));
    akkord({"Super_L", "Shift_L", "l"});
    EXPECT_TRUE(senke->warteAuf(kc("l"), true));

    nach(4, [&] {
        tastatur->tippe(kc("Control_L"));
        tastatur->tippe(kc("Control_L"));
    });
    EXPECT_EQ(protokoll, (Protokoll{"diktat start", "diktat lock"}));
    wartePlanerAb();
    nach(2, [&] { tastatur->tippe(kc("Control_L")); });
    EXPECT_EQ(protokoll, (Protokoll{"diktat start", "diktat lock", "diktat stop"}));
}

// The lock combination is swallowed; Ctrl+L and the combination with an extra modifier
// reach the window.
TEST_F(HotkeyKette, LockKombinationWirdGeschlucktAndereNicht) {
    akkord({"Super_L", "Shift_L", "l"});
    EXPECT_EQ(protokoll, (Protokoll{"lock start", "lock lock"}));
    akkord({"Super_L", "Shift_L", "l"});
    EXPECT_EQ(protokoll, (Protokoll{"lock start", "lock lock", "lock stop"}));
    ASSERT_TRUE(senke->warteAuf(kc("Super_L"), false));
    EXPECT_FALSE(senke->hat(kc("l"), true));

    protokoll.clear();
    akkord({"Control_R", "l"});
    akkord({"Super_L", "Shift_L", "Alt_L", "l"});
    wartePlanerAb();
    // Right Control is the action key: its quick tap starts nothing either.
    EXPECT_EQ(protokoll, Protokoll{});
    EXPECT_TRUE(senke->warteAuf(kc("Alt_L"), false));
    const auto& e = senke->empfangen();
    EXPECT_EQ(std::count(e.begin(), e.end(), XSenke::Taste{kc("l"), true}), 2);
}

} // namespace
