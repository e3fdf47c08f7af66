/*
 * Tests HotkeyTap between the hotkey managers, the settings store, a key listener and a screen
 * lock, the last two replaced by fakes. A test feeds a key event or lock change in at one end and
 * reads the managers' log or the listener's state at the other. The store is shared by the tap,
 * the managers and the Einstellungen objects the tests create. A setting is therefore written
 * before starte(), or followed by ladeKonfig() or aktualisiere().
 */
#include "Vokami/Hotkeys/HotkeyTap.h"
#include "Fakes/FakePlaner.h"
#include "Fakes/FakeTastenlauscher.h"
#include "Hilfen/VierHotkeys.h"
#include "Plattform/Bildschirmsperre.h"
#include "Vokami/Hotkeys/HotkeyManager.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Typ = Tastenereignis::Typ;
constexpr quint64 tapShift = Tastennamen::flagShift, tapBefehl = Tastennamen::flagCommand;

class FakeSperre final : public Bildschirmsperre {
public:
    void starte() override { gestartet = true; }
    bool gesperrt() const override { return zu; }
    void setze(bool g) {
        // The state changes before the signal goes out, so a slot that asks gesperrt() sees the
        // same value as its argument.
        zu = g;
        emit geaendert(g);
    }
    bool gestartet = false;
    bool zu = false;
};

// The four managers of the program, wired as the start-up wires them, over a fake
// listener that classifies like the real one.
class HotkeyTapTest : public ::testing::Test {
protected:
    // Both raw pointers are taken before std::move hands the fakes to the tap, because the
    // unique_ptrs are empty afterwards. The tests may use them only while tap lives.
    HotkeyTapTest() {
        auto l = std::make_unique<FakeTastenlauscher>();
        lauscher = l.get();
        auto s = std::make_unique<FakeSperre>();
        sperre = s.get();
        tap = std::make_unique<HotkeyTap>(hotkeys.alle(), std::move(l), speicher, std::move(s));
    }

    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    FakePlaner planer;
    // Must stay below speicher and planer, which its initialiser uses, and above tap, which is
    // destroyed first as the last member.
    VierHotkeys hotkeys{speicher, planer, [this] { return qint64(planer.jetzt()); }};
    // A reference, not a copy: entries logged during a test show up here.
    std::vector<std::string>& protokoll = hotkeys.protokoll;
    FakeTastenlauscher* lauscher = nullptr;
    FakeSperre* sperre = nullptr;
    std::unique_ptr<HotkeyTap> tap;
};

TEST_F(HotkeyTapTest, StartLaedtJedenManagerUndGibtDieRegelnInManagerReihenfolge) {
    Einstellungen(speicher).setze(Einst::lockPerTaste, true);
    EXPECT_TRUE(tap->starte());
    EXPECT_TRUE(lauscher->gestartet);
    EXPECT_TRUE(sperre->gestartet);
    EXPECT_TRUE(lauscher->lockPerTaste);
    ASSERT_EQ(lauscher->regeln.size(), 4u);
    EXPECT_EQ(lauscher->regeln[0], hotkeys.diktat->regel());
    EXPECT_EQ(lauscher->regeln[0].keyCode, 59);
    EXPECT_EQ(lauscher->regeln[1].keyCode, 62);
    EXPECT_EQ(lauscher->regeln[2],
              (HotkeyRegel{37, tapShift | tapBefehl, false, HotkeyRegel::Art::nurToggle,
                           Hotkey::lockStandard().name}));
    // With no setting written, the fourth rule carries key code -1 instead of being left out, so
    // positions still match the managers.
    EXPECT_EQ(lauscher->regeln[3].keyCode, -1);
    EXPECT_EQ(lauscher->regeln[3].art, HotkeyRegel::Art::nurAusloesen);
}

TEST_F(HotkeyTapTest, AktionenErreichenDieManagerInReihenfolge) {
    Einstellungen e(speicher);
    e.setze(Einst::lockPerTaste, true);
    // The dictation key is the lock combination too: one press drives both managers,
    // dictation first, and is swallowed once.
    e.setze(Einst::diktatHotkey, Hotkey::lockStandard());
    tap->starte();
    EXPECT_TRUE(lauscher->taste({Typ::runter, 37, tapShift | tapBefehl}));
    EXPECT_EQ(protokoll,
              (std::vector<std::string>{"diktat start", "diktat lock", "lock start", "lock lock"}));
}

// A hotkey recorded in the settings window takes effect at the next press.
TEST_F(HotkeyTapTest, NeuerHotkeyWirktSofort) {
    tap->starte();
    Einstellungen(speicher).setze(Einst::rohtextHotkey,
                                  Hotkey{15, tapShift | tapBefehl, false, QStringLiteral("⇧⌘R")});
    // The tap gets no call of its own here; the new rule has to reach the listener through the
    // manager's reload.
    hotkeys.rohtext->ladeKonfig();
    EXPECT_TRUE(lauscher->taste({Typ::runter, 15, tapShift | tapBefehl}));
    EXPECT_EQ(protokoll, (std::vector<std::string>{"rohtext"}));

    Einstellungen(speicher).setze(Einst::rohtextHotkey, std::nullopt);
    hotkeys.rohtext->ladeKonfig();
    EXPECT_FALSE(lauscher->taste({Typ::runter, 15, tapShift | tapBefehl}));
    EXPECT_EQ(protokoll.size(), 1u);
}

// Cancelling a hotkey recording switches the hotkeys on however often they were switched
// off or on before.
TEST_F(HotkeyTapTest, AusUndEinSindIdempotent) {
    tap->starte();
    tap->schalteAus();
    // The second call is the point: if the calls were counted, the single schalteEin() below would
    // leave the listener off.
    tap->schalteAus();
    EXPECT_FALSE(lauscher->an);
    EXPECT_FALSE(lauscher->taste({Typ::runter, 37, tapShift | tapBefehl}));
    tap->schalteEin();
    EXPECT_TRUE(lauscher->an);
    tap->schalteEin();
    EXPECT_TRUE(tap->istAn());
    EXPECT_TRUE(lauscher->an);
}

TEST_F(HotkeyTapTest, GameModeSperreUndEscapeErreichenDenLauscher) {
    tap->starte();
    tap->setzeGameMode(true);
    EXPECT_TRUE(lauscher->gameMode);
    EXPECT_TRUE(tap->gameModeAktiv());
    tap->setzeGameMode(false);
    EXPECT_FALSE(lauscher->gameMode);

    // The tap is not called directly; it learns of the lock from the signal that setze() emits.
    sperre->setze(true);
    EXPECT_TRUE(lauscher->gesperrt);
    sperre->setze(false);
    EXPECT_FALSE(lauscher->gesperrt);

    // The spy counts only signals sent after it is built, so it comes before the key.
    QSignalSpy escape(tap.get(), &HotkeyTap::escapeGedrueckt);
    lauscher->escape();
    EXPECT_EQ(escape.count(), 1);
}

TEST_F(HotkeyTapTest, AktualisiereLiestLockPerTasteNeu) {
    tap->starte();
    EXPECT_FALSE(lauscher->lockPerTaste);
    Einstellungen(speicher).setze(Einst::lockPerTaste, true);
    tap->aktualisiere();
    EXPECT_TRUE(lauscher->lockPerTaste);
}

} // namespace
