// Recording a hotkey in the real program's settings window, opened from the status panel
// of a second start and driven by real X input: a plain letter is refused and keeps typing
// in other applications; the recording ends when another window takes the keyboard.
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Hilfen/ProgrammFenster.h"
#include "Hilfen/ProgrammUmgebung.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/Warten.h"
#include "Hilfen/X11Test.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Einstellungsfenster/EinstellungsFenster.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "Vokami/Einstellungsfenster/TastenSeite.h"
#include "Vokami/Einstellungsfenster/TastenZeile.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFile>
#include <QJsonObject>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Where the program draws the dictation row's change button: the same window built here
// with the same fresh settings, laid out without being shown.
QPoint aendernImFenster() {
    Texte::setzeSprache(QStringLiteral("en"));
    auto speicher = Speicher::imSpeicher();
    SettingsModel model(speicher, nullptr, [] { return false; });
    Konto konto({std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                 [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                 nullptr,
                 {}});
    auto fenster = EinstellungsFenster::bauplan(model, konto, [] {}, {}).baue();
    fenster->setAttribute(Qt::WA_DontShowOnScreen);
    fenster->setFixedSize(1000, 780);
    fenster->show();
    auto* view = qobject_cast<SettingsView*>(fenster.get());
    view->waehle(Kategorie::tasten);
    auto* seite = qobject_cast<TastenSeite*>(view->seite(Kategorie::tasten));
    QPushButton* knopf = seite->diktat()->aendernKnopf();
    return knopf->mapTo(fenster.get(), knopf->rect().center());
}

class HotkeyProgramm : public ProgrammUmgebung {
protected:
    void SetUp() override {
        ProgrammUmgebung::SetUp();
        if (HasFatalFailure()) return;
        starte({{"uiSprache", QJsonObject{{"s", "en"}}}});
    }

    // As a user without a tray: start Vokami again, then the settings button of the panel.
    std::optional<X11Test::Fenster> oeffneEinstellungen() {
        if (!ProgrammFenster::klicke(vokami, StatusPanelZiel::einstellungen)) return std::nullopt;
        auto fenster = ProgrammFenster::mitGroesse(vokami, {1000, 780});
        if (fenster) X11Test::warteBisAngekommen(fenster->id);
        return fenster;
    }

    bool gespeichert(const char* schluessel) const {
        QFile datei(vokami.pfad(QStringLiteral("config/vokami/vokami.json")));
        return datei.open(QIODevice::ReadOnly) && datei.readAll().contains(schluessel);
    }
};

} // namespace

TEST_F(HotkeyProgramm, BuchstabeWirdAbgelehntUndTipptWeiter) {
    const QPoint imFenster = aendernImFenster();
    const auto fenster = oeffneEinstellungen();
    ASSERT_TRUE(fenster) << log();
    const QPoint aendern = fenster->geometrie.topLeft() + imFenster;

    XTastatur tastatur;
    const int a = tastatur.keycode("a");
    ASSERT_TRUE(Xdotool::klicke(aendern));
    tastatur.tippe(a);
    ASSERT_TRUE(warteBis(
        [&] {
            return vokami.logText().contains(
                QStringLiteral("Hotkey abgelehnt, tippt oder bearbeitet Text: A"));
        },
        5000))
        << log();

    // Another application takes the keyboard while the recording still waits for a key:
    // no letter was taken from the desktop, each reaches that application.
    QtSenkeProzess senke(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(senke.laeuft());
    ASSERT_TRUE(senke.aktiviere());
    // Qt on X11 reports a window's loss of the keyboard after a short delay (a quick
    // switch back counts as none): wait until the program has seen it, as a user would.
    ASSERT_TRUE(warteBis(
        [&] {
            return vokami.logText().contains(
                QStringLiteral("Hotkey-Aufnahme beendet: das Fenster hat die Tastatur verloren"));
        },
        5000))
        << log();
    for (const char* buchstabe : {"b", "a", "n", "a", "n", "a"})
        tastatur.tippe(tastatur.keycode(buchstabe));
    EXPECT_TRUE(senke.warteAufText(QStringLiteral("banana"), 5000)) << senke.text().toStdString();
    EXPECT_FALSE(vokami.logText().contains(QStringLiteral("Neuer Hotkey"))) << log();
    EXPECT_FALSE(gespeichert("diktatHotkey"));

    // Back in the settings window no recording waits any more: F8 is no hotkey. A new
    // recording takes F9, a key that may stand alone, and stores it.
    ASSERT_TRUE(X11Test::aktiviere(fenster->id));
    tastatur.tippe(tastatur.keycode("F8"));
    ASSERT_TRUE(Xdotool::klicke(aendern));
    tastatur.tippe(tastatur.keycode("F9"));
    EXPECT_TRUE(warteBis(
        [&] { return vokami.logText().contains(QStringLiteral("Neuer Hotkey: F9")); }, 5000))
        << log();
    // Pressed the moment it was reported, the new key starts a dictation at its first press.
    const auto starts = [&] { return vokami.logText().count(QStringLiteral("Modus: diktat")); };
    const qsizetype vorher = starts();
    const int f9 = tastatur.keycode("F9");
    tastatur.druecke(f9);
    const bool gestartet = warteBis([&] { return starts() > vorher; }, 30000);
    tastatur.lasse(f9);
    EXPECT_TRUE(gestartet) << log();
    EXPECT_FALSE(vokami.logText().contains(QStringLiteral("Neuer Hotkey: F8"))) << log();
    EXPECT_TRUE(warteBis([&] { return gespeichert("diktatHotkey"); }, 60000));
    ASSERT_TRUE(vokami.stoppe().has_value());
}
