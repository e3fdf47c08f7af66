#include "ProgrammSitzung.h"

#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/TkSenkeProzess.h"
#include "Hilfen/XSenke.h"
#include "VokamiCore/Einstellungen/Hotkey.h"

#include <QJsonDocument>

#include <tuple>

// The other hotkeys with the real program, pressed with XTest as a person presses them
// (modifier down, 100 ms, key down, 200 ms, both up) and as a quick burst. Dictation on
// left Control, raw text on Ctrl+Shift+R: after a dictation put the cleaned text into a
// field, the raw-text key replaces it by what was said; a Control that is part of another
// hotkey's combination never starts or holds a dictation.
namespace {

constexpr const char* gesprochen = "Also wir treffen uns morgen um zehn";
constexpr const char* roh = "also wir treffen uns morgen um zehn";
constexpr const char* sauber = "Also, wir treffen uns morgen um zehn.";

QJsonObject alsEintrag(const Hotkey& h) {
    return {{"y", QString::fromLatin1(
                      QJsonDocument(h.json()).toJson(QJsonDocument::Compact).toBase64())}};
}

// ⌃⇧R, ⌃⌥L and ⌃⌥A in virtual key codes (R 15, L 37, A 0).
constexpr quint64 strg = 0x40000, umschalt = 0x20000, alt = 0x80000;
const Hotkey rohtextTaste{15, strg | umschalt, false, QStringLiteral("⌃⇧R")};
const Hotkey lockTaste{37, strg | alt, false, QStringLiteral("⌃⌥L")};
const Hotkey aktionTaste{0, strg | alt, false, QStringLiteral("⌃⌥A")};

class Hotkeys : public ProgrammSitzung {
protected:
    XTastatur tastatur;

    void schreibe(bool startVerzoegerung, const QJsonObject& mehr = {}) {
        QJsonObject o{
            {"startVerzoegerungAktiv", QJsonObject{{"b", startVerzoegerung}}},
            {"diffAnzeigeAktiv", QJsonObject{{"b", false}}},
            {"rohtextHotkey", alsEintrag(rohtextTaste)},
        };
        for (auto it = mehr.begin(); it != mehr.end(); ++it)
            o.insert(it.key(), it.value());
        schreibeEinstellungen(o);
    }

    qsizetype diktate() const { return logText().count(QStringLiteral("Modus: diktat")); }

    // Modifiers in order, then the key; released all together. A person waits 100 ms before
    // the key and holds it `halten` ms; a burst (menschlich false) does neither.
    void druecke(std::initializer_list<const char*> modifier, const char* taste, bool menschlich,
                 int halten = 200) {
        std::vector<int> codes;
        for (const char* m : modifier)
            codes.push_back(tastatur.keycode(m));
        for (int c : codes)
            tastatur.druecke(c);
        if (menschlich) warteBis([] { return false; }, 100);
        const int t = tastatur.keycode(taste);
        tastatur.druecke(t);
        if (menschlich) warteBis([] { return false; }, halten);
        tastatur.lasse(t);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            tastatur.lasse(*it);
    }
};

// Each other hotkey's combination, Control first, at both paces and held longer than the
// start delay a user has by default (500 ms): no dictation starts. The action key starts and ends
// its own recording; the lock key is off without lockPerTaste and only passes through.
TEST_F(Hotkeys, KombinationenMitStrgStartenKeinDiktat) {
    schreibe(true,
             {{"aktionHotkey", alsEintrag(aktionTaste)}, {"lockHotkey", alsEintrag(lockTaste)}});
    starteVokami();
    if (HasFatalFailure()) return;
    for (int halten : {200, 0, 800}) {
        SCOPED_TRACE(halten);
        const bool menschlich = halten > 0;
        const qsizetype vorher = diktate();
        const qsizetype ausloesungen = logText().count(QStringLiteral("Rohtext"));
        druecke({"Control_L", "Shift_L"}, "r", menschlich, halten);
        druecke({"Control_L", "Alt_L"}, "l", menschlich, halten);
        const qsizetype aktionen = logText().count(QStringLiteral("Modus: aktion"));
        druecke({"Control_L", "Alt_L"}, "a", menschlich);
        ASSERT_TRUE(warteBis(
            [&] { return logText().count(QStringLiteral("Modus: aktion")) > aktionen; }, 10000))
            << logText().toStdString();
        // Its second press ends the action recording again.
        const qsizetype stopps = logText().count(QStringLiteral("STOP (Hotkey)"));
        druecke({"Control_L", "Alt_L"}, "a", menschlich);
        ASSERT_TRUE(warteBis(
            [&] { return logText().count(QStringLiteral("STOP (Hotkey)")) > stopps; }, 10000))
            << logText().toStdString();
        // Longer than the start delay: a start it had planned would have come by now.
        EXPECT_FALSE(warteBis([&] { return diktate() > vorher; }, 1500)) << logText().toStdString();
        EXPECT_EQ(logText().count(QStringLiteral("Rohtext")), ausloesungen)
            << "nothing to revert, nothing logged";
    }
    // The dictation key itself still works.
    const qsizetype vorher = diktate();
    tastatur.druecke(tastatur.keycode("Control_L"));
    EXPECT_TRUE(warteBis([&] { return diktate() > vorher; }, 10000)) << logText().toStdString();
    tastatur.lasse(tastatur.keycode("Control_L"));
    beendeSauber();
}

// Without a start delay the Control of Ctrl+Shift+R starts a dictation at once, pressed the
// moment the program reports its key listener active; the combination's key discards it,
// and nothing keeps recording afterwards.
TEST_F(Hotkeys, OhneStartverzoegerungVerwirftDieKombinationDieAufnahme) {
    schreibe(false);
    vokami.startZeile = QStringLiteral("HotkeyTap aktiv");
    vokami.warteAufStream = false;
    starteVokami();
    if (HasFatalFailure()) return;
    const qsizetype verworfen = logText().count(QStringLiteral("Verworfen"));
    const qsizetype gestartet = logText().count(QStringLiteral("Aufnahme gestartet"));
    const int strg = tastatur.keycode("Control_L");
    const int umschalt = tastatur.keycode("Shift_L");
    const int r = tastatur.keycode("r");
    tastatur.druecke(strg);
    // The start runs on the main loop's next turn: a person sees it before the rest of the
    // combination (had R come first, the start would only be withdrawn).
    const bool laeuft = warteBis(
        [&] { return logText().count(QStringLiteral("Aufnahme gestartet")) > gestartet; }, 30000);
    tastatur.druecke(umschalt);
    tastatur.druecke(r);
    tastatur.lasse(r);
    tastatur.lasse(umschalt);
    tastatur.lasse(strg);
    ASSERT_TRUE(laeuft) << logText().toStdString();
    EXPECT_TRUE(
        warteBis([&] { return logText().count(QStringLiteral("Verworfen")) > verworfen; }, 10000))
        << logText().toStdString();
    const qsizetype vorher = diktate();
    EXPECT_FALSE(warteBis([&] { return diktate() > vorher; }, 1500)) << logText().toStdString();
    EXPECT_FALSE(logText().contains(QStringLiteral("STOP (Hotkey)"))) << logText().toStdString();
    beendeSauber();
}

// A combination pressed as a burst the moment the program reports its key listener active
// is the program's: the focused application never gets its key, only the modifiers.
TEST_F(Hotkeys, KombinationGleichNachDemStartErreichtDieAnwendungNicht) {
    schreibe(true);
    XSenke anwendung;
    ASSERT_TRUE(anwendung.bereit());
    vokami.startZeile = QStringLiteral("HotkeyTap aktiv");
    vokami.warteAufStream = false;
    starteVokami();
    if (HasFatalFailure()) return;
    druecke({"Control_L", "Shift_L"}, "r", false);
    // The modifiers pass; Control's release comes after everything that R could bring.
    ASSERT_TRUE(anwendung.warteAuf(tastatur.keycode("Control_L"), false, 10000));
    const int r = tastatur.keycode("r");
    EXPECT_FALSE(anwendung.hat(r, true) || anwendung.hat(r, false)) << logText().toStdString();
    beendeSauber();
}

enum class Feld { qt, tk };
enum class Weg { einfuegen, tippen };

class RohtextRevert : public Hotkeys, public ::testing::WithParamInterface<std::tuple<Feld, Weg>> {
protected:
    void SetUp() override {
        Hotkeys::SetUp();
        if (HasFatalFailure()) return;
        transkript = QString::fromLatin1(roh);
        backend.chatAntwort = QString::fromLatin1(sauber);
        backend.chatTeile = {QStringLiteral("Also, wir"), QStringLiteral(" treffen uns"),
                             QStringLiteral(" morgen um zehn.")};
        schreibe(true, {{"zwischenablageModus",
                         QJsonObject{{"b", std::get<Weg>(GetParam()) == Weg::einfuegen}}}});
    }

    std::unique_ptr<QtSenkeProzess> feld() {
        if (std::get<Feld>(GetParam()) == Feld::tk)
            return std::make_unique<TkSenkeProzess>(bus.umgebung());
        return std::make_unique<QtSenkeProzess>(QtSenkeProzess::Art::text, QString(),
                                                bus.umgebung());
    }
};

// Pasted (taken back with one Ctrl+Z) or typed while the clean-up streamed (taken back
// with Backspace): the field holds the raw text alone afterwards, at both paces, and no
// recording starts by itself afterwards.
TEST_P(RohtextRevert, ErsetztDenBereinigtenTextDurchDenGesprochenen) {
    starteVokami();
    if (HasFatalFailure()) return;
    const auto senke = feld();
    ASSERT_TRUE(senke->laeuft());
    for (bool menschlich : {true, false}) {
        SCOPED_TRACE(menschlich ? "menschlich" : "schnell");
        ASSERT_TRUE(senke->setze(QString()));
        ASSERT_TRUE(senke->aktiviere());
        const qsizetype bereit = logText().count(QStringLiteral("Rohtext-Revert bereit"));
        sprich(tastatur, "Control_L", QString::fromLatin1(gesprochen));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(senke->warteAufText(QString::fromLatin1(sauber), 30000))
            << senke->text().toStdString() << "\n"
            << logText().toStdString();
        ASSERT_TRUE(warteBis(
            [&] { return logText().count(QStringLiteral("Rohtext-Revert bereit")) > bereit; },
            10000))
            << logText().toStdString();
        const qsizetype vorher = diktate();
        druecke({"Control_L", "Shift_L"}, "r", menschlich);
        EXPECT_TRUE(senke->warteAufText(QString::fromLatin1(roh), 15000))
            << senke->text().toStdString() << "\n"
            << logText().toStdString();
        // The revert's own keys and the combination's Control start nothing.
        EXPECT_FALSE(warteBis([&] { return diktate() > vorher; }, 1500)) << logText().toStdString();
        EXPECT_EQ(senke->text(), QString::fromLatin1(roh));
    }
    beendeSauber();
}

INSTANTIATE_TEST_SUITE_P(FelderUndWege, RohtextRevert,
                         ::testing::Combine(::testing::Values(Feld::qt, Feld::tk),
                                            ::testing::Values(Weg::einfuegen, Weg::tippen)),
                         [](const auto& info) {
                             return std::string(std::get<Feld>(info.param) == Feld::qt ? "Qt"
                                                                                       : "Tk") +
                                    (std::get<Weg>(info.param) == Weg::einfuegen ? "Eingefuegt"
                                                                                 : "Getippt");
                         });

} // namespace
