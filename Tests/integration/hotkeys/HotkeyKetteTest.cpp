#include "Hilfen/Warten.h"
#include "Hilfen/XSenke.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/XvfbSitzung.h"
#include "Plattform/X11/EigeneEingabe.h"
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

class HotkeyKette : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.laeuft());
        senke = std::make_unique<XSenke>();
        ASSERT_TRUE(senke->bereit());
        tastatur = std::make_unique<XTastatur>();

        Einstellungen e(speicher);
        e.setze(Einst::startVerzoegerungAktiv, true);
        e.setze(Einst::startVerzoegerungMs, verzoegerungMs);
        e.setze(Einst::lockPerTaste, true);

        auto einst = [this] { return Einstellungen(speicher); };
        diktat = neu([=] { return einst().lies(Einst::diktatHotkey); }, "diktat");
        aktion = neu([=] { return einst().lies(Einst::aktionHotkey); }, "aktion");
        lock = neu([=] { return einst().lies(Einst::lockHotkey); }, "lock");
        lock->nurToggle = true;
        rohtext = neu([] { return Hotkey{-1, 0, false, QString()}; }, "rohtext");
        rohtext->nurAusloesen = true;

        auto l = std::make_unique<X11Tastenlauscher>(eigene);
        lauscher = l.get();
        tap = std::make_unique<HotkeyTap>(
            std::vector<HotkeyManager*>{diktat.get(), aktion.get(), lock.get(), rohtext.get()},
            std::move(l), speicher);
        ASSERT_TRUE(tap->starte());
        ASSERT_TRUE(warteBis([&] { return lauscher->anzahlGriffe() == 1; }));
    }
    void TearDown() override { tap.reset(); }

    std::unique_ptr<HotkeyManager> neu(HotkeyManager::Konfig k, std::string name) {
        auto m = std::make_unique<HotkeyManager>(std::move(k), speicher, planer);
        m->beiStart = [=, this] { protokoll.push_back(name + " start"); };
        m->beiStop = [=, this] { protokoll.push_back(name + " stop"); };
        m->beiLock = [=, this] { protokoll.push_back(name + " lock"); };
        return m;
    }

    int kc(const char* keysym) { return tastatur->keycode(keysym); }

    // Runs the key steps and waits until the main thread has seen what came of them.
    void nach(int ereignisse, const std::function<void()>& schritte) {
        const quint64 start = lauscher->verarbeitet();
        schritte();
        ASSERT_TRUE(warteBis([&] { return lauscher->verarbeitet() >= start + ereignisse; }));
        QCoreApplication::processEvents();
    }
    void akkord(std::initializer_list<const char*> tasten) {
        std::vector<int> codes;
        for (auto t : tasten)
            codes.push_back(kc(t));
        nach(int(2 * codes.size()), [&] {
            for (int c : codes)
                tastatur->druecke(c);
            for (auto it = codes.rbegin(); it != codes.rend(); ++it)
                tastatur->lasse(*it);
        });
    }
    // Lets every start item planned so far run (timers fire in deadline order).
    void wartePlanerAb() {
        bool vorbei = false;
        QTimer::singleShot(verzoegerungMs + 50, [&] { vorbei = true; });
        ASSERT_TRUE(warteBis([&] { return vorbei; }));
    }

    XvfbSitzung x;
    EigeneEingabe eigene;
    std::unique_ptr<XSenke> senke;
    std::unique_ptr<XTastatur> tastatur;
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    QtPlaner planer;
    Protokoll protokoll;
    std::unique_ptr<HotkeyManager> diktat, aktion, lock, rohtext;
    X11Tastenlauscher* lauscher = nullptr;
    std::unique_ptr<HotkeyTap> tap;
};

// Holding left Control starts after the delay and releasing stops, while the focused
// window receives every Control event.
TEST_F(HotkeyKette, ControlHaltenStartetNachVerzoegerungUndGehtDurch) {
    nach(1, [&] { tastatur->druecke(kc("Control_L")); });
    EXPECT_TRUE(diktat->startAusstehend());
    EXPECT_EQ(protokoll, Protokoll{});
    ASSERT_TRUE(warteBis([&] { return diktat->aufnahmeLaeuft(); }));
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
    EXPECT_FALSE(diktat->aufnahmeLaeuft());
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
