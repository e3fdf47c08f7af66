#include "Vokami/Hotkeys/HotkeyRecorder.h"
#include "Hilfen/Tastenflags.h"
#include "Plattform/X11/X11Tastentabelle.h"
#include "VokamiCore/Tasten/HotkeyKlassifikator.h"
#include "VokamiCore/Tasten/Modifier.h"
#include "VokamiCore/Texte/Tastennamen.h"
#include "VokamiCore/Texte/Texte.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tastenflags;

namespace {

// One key event as the window system delivers it: the native scan code is the X11
// keycode; Qt's modifiers are those held before the event.
struct AufnahmeSchritt {
    qint64 code; // virtual key code
    bool runter;
    Qt::KeyboardModifiers qtModifier = Qt::NoModifier;
};

AufnahmeSchritt r(qint64 code, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return {code, true, m};
}
AufnahmeSchritt h(qint64 code, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return {code, false, m};
}

struct AufnahmeFall {
    const char* name;
    std::vector<AufnahmeSchritt> schritte;
    std::optional<Hotkey> erwartet; // nullopt: cancelled
};

// Keys that type text are refused alone and with Shift alone; the recording goes on.
struct Ablehnung {
    const char* name;
    std::vector<AufnahmeSchritt> schritte;
    const char* abgelehnt;
};
// Named as the interface shows keys (English here).
const Ablehnung ablehnungen[] = {
    {"buchstabe", {r(0), h(0)}, "A"},
    {"ziffer", {r(18), h(18)}, "1"},
    {"leertaste", {r(49)}, "Space"},
    {"return", {r(36)}, "Enter"},
    {"komma", {r(43)}, ","},
    {"ziffernblock 5", {r(87)}, "Keypad 5"},
    {"umschalt+buchstabe, dann umschalt los",
     {r(56), r(0, Qt::ShiftModifier), h(0, Qt::ShiftModifier), h(56, Qt::ShiftModifier)},
     "Shift+A"},
    // Keys that edit text.
    {"ruecktaste", {r(51), h(51)}, "Backspace"},
    {"entf", {r(117)}, "Delete"},
    {"pfeil hoch", {r(126)}, "↑"},
    {"umschalt+pfeil rechts markiert",
     {r(56), r(124, Qt::ShiftModifier), h(124, Qt::ShiftModifier), h(56, Qt::ShiftModifier)},
     "Shift+→"},
};

const AufnahmeFall aufnahmeFaelle[] = {
    {"linke strg allein", {r(59), h(59, Qt::ControlModifier)}, Hotkey{59, 0, true, "Linke Strg"}},
    {"rechte strg allein", {r(62), h(62, Qt::ControlModifier)}, Hotkey{62, 0, true, "Rechte Strg"}},
    {"strg halten, umschalt tippen, strg los: umschalt",
     {r(59), r(56, Qt::ControlModifier), h(56, Qt::ControlModifier | Qt::ShiftModifier),
      h(59, Qt::ControlModifier)},
     Hotkey{56, 0, true, "Linke Umschalt"}},
    {"super+umschalt+L",
     {r(55), r(56, Qt::MetaModifier), r(37, Qt::MetaModifier | Qt::ShiftModifier)},
     Hotkey{37, S | K, false, Tastennamen::kombiName(37, S | K)}},
    {"modifier schon vor der aufnahme gehalten",
     {r(37, Qt::ControlModifier)},
     Hotkey{37, C, false, Tastennamen::kombiName(37, C)}},
    {"funktionstaste", {r(100)}, Hotkey{100, 0, false, "F8"}},
    {"strg+pfeiltaste",
     {r(126, Qt::ControlModifier)},
     Hotkey{126, C, false, Tastennamen::kombiName(126, C)}},
    {"strg+leertaste", {r(49, Qt::ControlModifier)}, Hotkey{49, C, false, "⌃␣"}},
    {"alt+buchstabe", {r(0, Qt::AltModifier)}, Hotkey{0, O, false, "⌥A"}},
    {"feststelltaste zaehlt nicht", {r(57), h(57), r(101)}, Hotkey{101, 0, false, "F9"}},
    {"taste ohne namen",
     {r(X11Tastentabelle::eigenerBereich + 99)},
     Hotkey{X11Tastentabelle::eigenerBereich + 99, 0, false,
            QStringLiteral("Taste %1").arg(X11Tastentabelle::eigenerBereich + 99)}},
    {"escape bricht ab", {r(53)}, std::nullopt},
    {"escape mit modifiern bricht ab", {r(59), r(53, Qt::ControlModifier)}, std::nullopt},
};

class HotkeyRecorderTest : public ::testing::Test {
protected:
    // Sends the steps to a focused line edit; true when every event was swallowed.
    bool sende(const std::vector<AufnahmeSchritt>& schritte) {
        bool alleGeschluckt = true;
        for (const auto& s : schritte) {
            QKeyEvent e(s.runter ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_unknown,
                        s.qtModifier, quint32(X11Tastentabelle::x11Keycode(s.code)), 0, 0,
                        s.code == 37 ? QStringLiteral("l") : QString());
            const QString vorher = feld.text();
            QCoreApplication::sendEvent(&feld, &e);
            alleGeschluckt = alleGeschluckt && feld.text() == vorher;
        }
        return alleGeschluckt;
    }

    QLineEdit feld;
    HotkeyRecorder recorder;
    std::vector<Hotkey> fertig;
    int abgebrochen = 0;
    QStringList abgelehnt;
    void nimmAuf() {
        recorder.nimmAuf([this](const Hotkey& h) { fertig.push_back(h); },
                         [this] { ++abgebrochen; },
                         [this](const QString& name) { abgelehnt.append(name); });
    }
};

TEST_F(HotkeyRecorderTest, Tabelle) {
    for (const auto& f : aufnahmeFaelle) {
        SCOPED_TRACE(f.name);
        fertig.clear();
        abgebrochen = 0;
        nimmAuf();
        EXPECT_TRUE(sende(f.schritte));
        EXPECT_FALSE(recorder.nimmtAuf());
        if (f.erwartet) {
            ASSERT_EQ(fertig.size(), 1u);
            EXPECT_EQ(fertig[0], *f.erwartet) << fertig[0].keyCode << " " << fertig[0].modifiers
                                              << " " << fertig[0].name.toStdString();
            EXPECT_EQ(abgebrochen, 0);
        } else {
            EXPECT_TRUE(fertig.empty());
            EXPECT_EQ(abgebrochen, 1);
        }
        // After the result keys reach the window again and record nothing.
        sende({r(37), h(37)});
        EXPECT_EQ(fertig.size() + std::size_t(abgebrochen), 1u);
    }
    EXPECT_EQ(feld.text(), QStringLiteral("l").repeated(int(std::size(aufnahmeFaelle))));
}

TEST_F(HotkeyRecorderTest, TextTastenWerdenAbgelehnt) {
    const QString sprache = Texte::sprache();
    Texte::setzeSprache(QStringLiteral("en"));
    for (const auto& f : ablehnungen) {
        SCOPED_TRACE(f.name);
        abgelehnt.clear();
        nimmAuf();
        EXPECT_TRUE(sende(f.schritte));
        EXPECT_TRUE(recorder.nimmtAuf());
        EXPECT_EQ(abgelehnt, QStringList{QString::fromUtf8(f.abgelehnt)});
        EXPECT_TRUE(fertig.empty());
        EXPECT_EQ(abgebrochen, 0);
        recorder.brichAb();
        abgebrochen = 0;
    }
    // The recording that refused a key still takes the next allowed one.
    nimmAuf();
    sende({r(0), h(0), r(0, Qt::ControlModifier)});
    ASSERT_EQ(fertig.size(), 1u);
    EXPECT_EQ(fertig[0], (Hotkey{0, C, false, QStringLiteral("⌃A")}));
    Texte::setzeSprache(sprache);
}

// A recording belongs to the window that had the keyboard when it began: another window
// gaining the keyboard ends it, and keys typed there stay that window's.
TEST_F(HotkeyRecorderTest, EndetWennDasFensterDieTastaturVerliert) {
    QLineEdit einstellungen, anderes;
    einstellungen.show();
    einstellungen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&einstellungen));
    nimmAuf();
    anderes.show();
    anderes.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
    EXPECT_FALSE(recorder.nimmtAuf());
    EXPECT_EQ(abgebrochen, 1);
    QTest::keyClicks(&anderes, QStringLiteral("a"));
    EXPECT_EQ(anderes.text(), QStringLiteral("a"));
    EXPECT_TRUE(fertig.empty());
}

TEST_F(HotkeyRecorderTest, ModifierLoslassenOhneDruckNimmtNichtsAuf) {
    nimmAuf();
    sende({h(59, Qt::ControlModifier)});
    EXPECT_TRUE(recorder.nimmtAuf());
    EXPECT_TRUE(fertig.empty());
    sende({r(101)});
    ASSERT_EQ(fertig.size(), 1u);
    EXPECT_EQ(fertig[0].keyCode, 101);
}

// Only one recording at a time: a second request cancels the first, so whoever waited
// for it switches the hotkeys on again.
TEST_F(HotkeyRecorderTest, ZweiteAnfrageBrichtDieErsteAb) {
    nimmAuf();
    int zweiteFertig = 0;
    recorder.nimmAuf([&](const Hotkey&) { ++zweiteFertig; }, [] {});
    EXPECT_EQ(abgebrochen, 1);
    sende({r(101)});
    EXPECT_EQ(zweiteFertig, 1);
    EXPECT_TRUE(fertig.empty());
}

// What the recorder accepts, the listener triggers: every X keycode, alone and with
// modifiers held, recorded as each kind of hotkey, fires on the press (or, for a modifier
// key alone, its tap) that recorded it, and can be grabbed where it is swallowed. What the
// recorder refuses, it refuses with the key's name.
TEST_F(HotkeyRecorderTest, JedeAufgenommeneTasteLoestAus) {
    struct Halten {
        Qt::KeyboardModifiers qt;
        quint64 bits;
    };
    const Halten haltungen[] = {{Qt::NoModifier, 0},
                                {Qt::ControlModifier, C},
                                {Qt::AltModifier | Qt::ShiftModifier, O | S}};
    int angenommen = 0;
    for (int kc = 8; kc < 256; ++kc) {
        const qint64 code = X11Tastentabelle::virtuellerCode(kc);
        const bool modifierTaste = Modifier::istModifierTaste(code);
        if (modifierTaste && Modifier::bitFuer(code) == 0) continue; // Caps Lock, fn
        for (const Halten& halten : haltungen) {
            if (modifierTaste && halten.bits) continue;
            if (code == 53) continue; // Escape cancels
            SCOPED_TRACE(testing::Message() << "keycode " << kc << " mods " << halten.bits);
            fertig.clear();
            abgelehnt.clear();
            nimmAuf();
            if (modifierTaste)
                sende({r(code), h(code, Qt::ControlModifier)});
            else
                sende({r(code, halten.qt)});
            if (fertig.empty()) {
                EXPECT_EQ(abgelehnt.size(), 1);
                recorder.brichAb();
                continue;
            }
            ++angenommen;
            const Hotkey& hk = fertig[0];
            const Tastenereignis druck =
                modifierTaste ? Tastenereignis{Tastenereignis::Typ::modifierHoch, code, 0, true}
                              : Tastenereignis{Tastenereignis::Typ::runter, code, hk.modifiers};
            const Tastenereignis runter{Tastenereignis::Typ::modifierRunter, code,
                                        Modifier::bitFuer(code)};
            for (auto art : {HotkeyRegel::Art::normal, HotkeyRegel::Art::nurToggle,
                             HotkeyRegel::Art::nurAusloesen}) {
                SCOPED_TRACE(int(art));
                const HotkeyRegel regel{hk.keyCode, hk.modifiers, hk.istModifierTaste, art};
                const auto aktionen =
                    modifierTaste
                        ? HotkeyKlassifikator::klassifiziereAlle({regel}, {}, true, runter) +
                              HotkeyKlassifikator::klassifiziereAlle({regel}, {}, true, druck)
                        : HotkeyKlassifikator::klassifiziereAlle({regel}, {}, true, druck);
                EXPECT_FALSE(aktionen.isEmpty());
                const auto e = HotkeyKlassifikator::klassifiziere(regel, true, druck);
                if (e && e->beansprucht) {
                    const auto g = HotkeyKlassifikator::griff(regel, true);
                    ASSERT_TRUE(g.has_value());
                    EXPECT_EQ(X11Tastentabelle::x11Keycode(g->keyCode), kc);
                }
            }
        }
    }
    EXPECT_GT(angenommen, 200);
}

} // namespace
