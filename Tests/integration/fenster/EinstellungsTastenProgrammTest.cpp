// Hotkeys recorded in the settings window with real X input: a key that types or edits text
// is refused and the recording goes on; a raw-text key is recorded and removed again.
#include "EinstellungsfensterProgramm.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Einstellungsfenster/TastenSeite.h"
#include "Vokami/Einstellungsfenster/TastenZeile.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QPushButton>

#include <optional>
#include <vector>

// Backspace pressed while a hotkey is recorded is refused, named in the row, and the
// recording goes on: the next key is the one recorded.
TEST_F(Einstellungsfenster, RuecktasteAlleinIstKeinHotkey) {
    Fenster fenster;
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    EinstellungsKopie& kopie = *fensterKopie;
    const QJsonValue alt = einstellung(QStringLiteral("aktionHotkey"));
    const TastenZeile* zeile = kopie.seite<TastenSeite>(Kategorie::tasten)->aktion();
    const QRect reihe = kopie.ort(zeile);

    ASSERT_NO_FATAL_FAILURE(nimmAufIn(fenster, kopie, zeile));
    QImage vorher = warteAufRuhe(fenster, reihe);
    ASSERT_TRUE(Xdotool::taste({QStringLiteral("BackSpace")}));
    // The row names the refused key; the log says why.
    ASSERT_TRUE(warteAufAnderesBild(fenster, reihe, vorher)) << logText().toStdString();
    EXPECT_TRUE(warteBis(
        [&] {
            return logText().contains(QLatin1String("Hotkey abgelehnt, tippt oder bearbeitet"));
        },
        frist))
        << logText().toStdString();
    EXPECT_EQ(einstellung(QStringLiteral("aktionHotkey")), alt);

    ASSERT_NO_FATAL_FAILURE(
        nimmTasteAuf(QStringLiteral("F9"), QStringLiteral("aktionHotkey"), alt));
    EXPECT_EQ(Einstellungen(gespeichert()).lies(Einst::aktionHotkey).keyCode, 101);
    beendeSauber();
}

// A raw-text hotkey recorded from a real key press and removed with a real click on its row's
// remove button: the settings file holds it, then no longer does, and the other hotkeys stay
// as they were throughout.
TEST_F(Einstellungsfenster, RohtextHotkeyEntfernenMitEchterEingabe) {
    Fenster fenster;
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    EinstellungsKopie& kopie = *fensterKopie;
    const TastenZeile* zeile = kopie.seite<TastenSeite>(Kategorie::tasten)->rohtext();
    const QRect reihe = kopie.ort(zeile);
    ASSERT_FALSE(Einstellungen(gespeichert()).lies(Einst::rohtextHotkey).has_value());
    const QJsonValue ohne = einstellung(QStringLiteral("rohtextHotkey"));
    const auto andere = [&] {
        const Einstellungen e(gespeichert());
        return std::vector<Hotkey>{e.lies(Einst::diktatHotkey), e.lies(Einst::aktionHotkey),
                                   e.lies(Einst::lockHotkey)};
    };
    const std::vector<Hotkey> vorherAndere = andere();

    ASSERT_NO_FATAL_FAILURE(nimmAufIn(fenster, kopie, zeile));
    QImage vorher = warteAufRuhe(fenster, reihe);
    ASSERT_NO_FATAL_FAILURE(
        nimmTasteAuf(QStringLiteral("F9"), QStringLiteral("rohtextHotkey"), ohne));
    const std::optional<Hotkey> roh = Einstellungen(gespeichert()).lies(Einst::rohtextHotkey);
    ASSERT_TRUE(roh.has_value());
    EXPECT_EQ(roh->keyCode, 101) << roh->name.toStdString();
    EXPECT_EQ(andere(), vorherAndere);
    // The row now shows the key and its remove button; the copy learns that the key is set.
    ASSERT_TRUE(warteAufAnderesBild(fenster, reihe, vorher)) << logText().toStdString();
    kopie.model.setze(SettingsModel::Feld::rohtextName, roh->name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    ASSERT_TRUE(zeile->entfernenKnopf()->isVisibleTo(&kopie.view));

    vorher = warteAufRuhe(fenster, reihe);
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, zeile->entfernenKnopf()));
    ASSERT_TRUE(warteBis(
        [&] { return !Einstellungen(gespeichert()).lies(Einst::rohtextHotkey).has_value(); },
        frist))
        << logText().toStdString();
    EXPECT_EQ(andere(), vorherAndere);
    // The row says the key is off again: the click reached the window, not just the file.
    EXPECT_TRUE(warteAufAnderesBild(fenster, reihe, vorher)) << logText().toStdString();
    beendeSauber();
}
