// The window controller: windows built once and shown again; hotkey recording for the
// settings window with the global hotkeys off meanwhile.
#include "Vokami/Fenster/FensterController.h"
#include "Fakes/FakeKompositor.h"
#include "Fakes/FakePlaner.h"
#include "Fakes/FakeTastenlauscher.h"
#include "Hilfen/VierHotkeys.h"
#include "Plattform/X11/X11Tastentabelle.h"
#include "Vokami/Hotkeys/HotkeyManager.h"
#include "Vokami/Hotkeys/HotkeyTap.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Tasten/Modifier.h"
#include "VokamiCore/Texte/Tastennamen.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using Typ = Tastenereignis::Typ;
using Fenster = FensterController::Fenster;

// The program's four managers and the tap over a fake key listener, and a controller
// whose settings window is a line edit (it takes the keys the user presses).
class FensterControllerTest : public ::testing::Test {
public: // the table of cancel cases drives the fixture from outside
    // The listener is moved into the tap, which owns it from then on; the raw pointer is taken
    // before the move so that tests can still feed it keys. It is valid only as long as the tap
    // lives.
    FensterControllerTest() {
        auto l = std::make_unique<FakeTastenlauscher>();
        lauscher = l.get();
        tap = std::make_unique<HotkeyTap>(hotkeys.alle(), std::move(l), speicher);
        tap->starte();
        controller = std::make_unique<FensterController>(
            FensterController::Hotkeys{hotkeys.diktat.get(), hotkeys.aktion.get(),
                                       hotkeys.lock.get(), hotkeys.rohtext.get()},
            tap.get(), speicher, std::make_shared<FakeKompositor>(false));
        // Registering only stores the callbacks. The two counters later show how often the window
        // was really built and how often it was refreshed.
        controller->registriere(Fenster::einstellungen,
                                {.baue =
                                     [this] {
                                         ++gebaut;
                                         return std::make_unique<QLineEdit>();
                                     },
                                 .auffrischen = [this](QWidget&) { ++aufgefrischt; }});
    }

    // A key as the settings window receives it (native scan code = X11 keycode).
    void taste(qint64 code, bool runter, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // The window must have been shown once before this call, because fenster() gives nullptr
        // until the first show has built it.
        QWidget* ziel = controller->fenster(Fenster::einstellungen);
        // The Qt key is deliberately unknown, so the native scan code is all that identifies the
        // key. The code passed in is in the tap's numbering and is converted to an X11 keycode
        // here; modifiers come only from m.
        QKeyEvent e(runter ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_unknown, m,
                    quint32(X11Tastentabelle::x11Keycode(code)), 0, 0);
        // sendEvent delivers synchronously, so a test can check the effects right after the call.
        QCoreApplication::sendEvent(ziel, &e);
    }
    // A global press and release of a hotkey through the listener, as the tap sees it.
    void druecke(qint64 code) {
        // The event type depends on the code as well as the direction, and the press carries the
        // key's own modifier bit, while the release carries no flags. Planner time moves on by
        // 1000 after each half, so work planned for the press comes due before the release.
        lauscher->taste({Tastenereignis::typFuer(code, true), code, Modifier::bitFuer(code)});
        planer.vorspulen(1000);
        lauscher->taste({Tastenereignis::typFuer(code, false), code, 0});
        planer.vorspulen(1000);
    }
    // The first callback keeps the latest name to display, the second counts how often a recording
    // has ended, so a test can tell one end from two.
    void nimmAuf(FensterController::HotkeyZiel ziel = FensterController::HotkeyZiel::diktat) {
        controller->nimmHotkeyAuf(
            ziel, [this](const QString& n) { angezeigt = n; }, [this] { ++fertig; });
    }

    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    FakePlaner planer;
    // Declared after the storage and the planner it is built from, and before the tap and the
    // controller that hold its managers. Members are destroyed in reverse, so those two go first
    // and never outlive the managers.
    VierHotkeys hotkeys{speicher, planer, [this] { return qint64(planer.jetzt()); }};
    // A reference into the hotkeys helper, so clearing it in a test clears the managers' own log.
    std::vector<std::string>& protokoll = hotkeys.protokoll;
    FakeTastenlauscher* lauscher = nullptr;
    std::unique_ptr<HotkeyTap> tap;
    std::unique_ptr<FensterController> controller;
    int gebaut = 0, aufgefrischt = 0, fertig = 0;
    QString angezeigt;
};

TEST_F(FensterControllerTest, FensterWerdenEinmalGebautUndJedesMalAufgefrischt) {
    // Registration alone must not build the window.
    EXPECT_EQ(controller->fenster(Fenster::einstellungen), nullptr);
    EXPECT_TRUE(controller->zeige(Fenster::einstellungen));
    QWidget* erstes = controller->fenster(Fenster::einstellungen);
    ASSERT_NE(erstes, nullptr);
    EXPECT_TRUE(erstes->isVisible());
    EXPECT_EQ(erstes->windowTitle(), QStringLiteral("vokami"));
    EXPECT_EQ(erstes->size(), QSize(1000, 780));
    erstes->close(); // closing only hides
    // Moving the hidden window to a known spot makes the position check below meaningful: had it
    // stayed centred, a missing second centring would go unnoticed.
    erstes->move(5, 5);
    controller->zeigeEinstellungen();
    EXPECT_EQ(controller->fenster(Fenster::einstellungen), erstes);
    EXPECT_TRUE(erstes->isVisible());
    EXPECT_EQ(gebaut, 1);
    // Two shows give two refreshes, so the first show refreshes as well, straight after building.
    EXPECT_EQ(aufgefrischt, 2);
    EXPECT_NE(erstes->pos(), QPoint(5, 5)); // centred again

    // A window nobody registered yet: nothing shows, nothing breaks.
    EXPECT_FALSE(controller->zeige(Fenster::login));
    EXPECT_EQ(controller->fenster(Fenster::login), nullptr);
}

TEST_F(FensterControllerTest, FertigSetztDieErstlaufFlags) {
    // No refresh callback is given here, so showing a window must also work without one.
    controller->registriere(Fenster::setup, {.baue = [] { return std::make_unique<QWidget>(); }});
    controller->zeigeSetup();
    controller->setupFertig();
    // value_or(false) makes a flag that was never written fail the test just like one written as
    // false.
    EXPECT_TRUE(speicher->boolObjekt(QStringLiteral("setupErledigt")).value_or(false));
    EXPECT_TRUE(speicher->boolObjekt(QStringLiteral("onboardingErledigt")).value_or(false));
    EXPECT_FALSE(controller->fenster(Fenster::setup)->isVisible());
}

TEST_F(FensterControllerTest, NeuerHotkeyWirktAbDemNaechstenDruck) {
    controller->zeigeEinstellungen();
    nimmAuf();
    EXPECT_FALSE(lauscher->an); // the old hotkeys cannot start a recording meanwhile
    // The fake listener is fed directly even though it is switched off, so this also checks that
    // the press has no effect on the managers.
    druecke(59);
    EXPECT_TRUE(protokoll.empty());
    // The press alone completes the recording; no release is sent before the checks.
    taste(101, true); // F9
    EXPECT_EQ(fertig, 1);
    EXPECT_EQ(angezeigt, QStringLiteral("F9"));
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::diktatHotkey).keyCode, 101);
    EXPECT_TRUE(lauscher->an);

    // The tap and the managers are still the same objects, so the changed setting must reach them
    // without a rebuild or another start.
    druecke(59); // the old key no longer dictates
    EXPECT_TRUE(protokoll.empty());
    druecke(101);
    EXPECT_EQ(protokoll, (std::vector<std::string>{"diktat start", "diktat stop"}));
}

// All four ways of cancelling run on one fixture, so each also proves that the one before left the
// controller ready to record again.
TEST_F(FensterControllerTest, AbbruchBehaeltDenAltenHotkey) {
    struct Fall {
        const char* name;
        std::function<void(FensterControllerTest&)> brichAb;
    };
    const Fall faelle[] = {
        {"escape", [](FensterControllerTest& t) { t.taste(53, true); }},
        {"fenster versteckt",
         [](FensterControllerTest& t) { t.controller->fenster(Fenster::einstellungen)->hide(); }},
        {"fenster geschlossen",
         [](FensterControllerTest& t) { t.controller->fenster(Fenster::einstellungen)->close(); }},
        {"zweite anfrage", [](FensterControllerTest& t) { t.nimmAuf(); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The counter and the log carry over between cases and must start empty, or the exact
        // counts below would add up.
        fertig = 0;
        protokoll.clear();
        controller->zeigeEinstellungen();
        nimmAuf();
        ASSERT_FALSE(lauscher->an);
        f.brichAb(*this);
        // A second request ends the first recording and starts its own. Escape then ends that one,
        // so the end callback has run twice; in the other cases it has run once.
        if (controller->nimmtAuf()) { // the second request still records: end it too
            taste(53, true);
            EXPECT_EQ(fertig, 2);
        } else {
            EXPECT_EQ(fertig, 1);
        }
        EXPECT_FALSE(controller->nimmtAuf());
        EXPECT_TRUE(lauscher->an);
        EXPECT_EQ(Einstellungen(speicher).lies(Einst::diktatHotkey), Hotkey::diktatStandard());
        // The stored value alone would not show that the tap listens again, so the old key has to
        // dictate from start to stop.
        druecke(59);
        EXPECT_EQ(protokoll, (std::vector<std::string>{"diktat start", "diktat stop"}));
    }
}

TEST_F(FensterControllerTest, RohtextHotkeyAufnehmenUndLoeschen) {
    controller->zeigeEinstellungen();
    nimmAuf(FensterController::HotkeyZiel::rohtext);
    taste(15, true, Qt::ShiftModifier | Qt::MetaModifier); // Shift+Super+R
    // The same combination as the tap sees it: Qt's Meta modifier from the window corresponds to
    // the command flag in a global event.
    constexpr quint64 sk = Tastennamen::flagShift | Tastennamen::flagCommand;
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::rohtextHotkey)->keyCode, 15);
    // The settings check compares only the key code; that the modifiers were recorded too shows
    // here, where the press with both flags is accepted.
    EXPECT_TRUE(lauscher->taste({Typ::runter, 15, sk}));
    EXPECT_EQ(protokoll, (std::vector<std::string>{"rohtext"}));

    controller->loescheRohtextHotkey();
    // The raw text hotkey is optional, so deleting it leaves no value and does not bring back a
    // default.
    EXPECT_FALSE(Einstellungen(speicher).lies(Einst::rohtextHotkey).has_value());
    // The very same press is now refused and the log stays at one entry, so the deletion works at
    // once, without a restart of the tap.
    EXPECT_FALSE(lauscher->taste({Typ::runter, 15, sk}));
    EXPECT_EQ(protokoll.size(), 1u);
}

} // namespace
