// How the settings window's look reaches the screen, with real X input: the HUD page's colour,
// size and styles set through its dialog, slider and boxes; the painted surfaces (the HUD
// preview, the mode tiles) showing what their painters draw alone; the mode chosen
// recolouring the tray icon.
#include "EinstellungsfensterProgramm.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Einstellungsfenster/HUDSeite.h"
#include "Vokami/Einstellungsfenster/ModusKnopf.h"
#include "Vokami/Einstellungsfenster/Schalter.h"
#include "Vokami/Einstellungsfenster/VerhaltenSeite.h"
#include "Vokami/Overlays/HUD/HUDVorschau.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/HUDStil.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cstdlib>

namespace {

// Pixels of the privacy mode's green line in a picture of the tray icon.
int gruenePunkte(const QImage& bild) {
    int anzahl = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            if (c.green() > 140 && c.green() > c.red() + 60 && c.green() > c.blue() + 40) ++anzahl;
        }
    return anzahl;
}

// Where a slider's handle lies in the window: a click there takes the handle and moves
// nothing.
QPointF griff(const EinstellungsKopie& kopie, const QSlider* schieber) {
    QStyleOptionSlider o;
    o.initFrom(schieber);
    o.subControls = QStyle::SC_All;
    o.orientation = schieber->orientation();
    o.minimum = schieber->minimum();
    o.maximum = schieber->maximum();
    o.sliderPosition = schieber->sliderPosition();
    o.sliderValue = schieber->value();
    o.singleStep = schieber->singleStep();
    o.pageStep = schieber->pageStep();
    o.tickPosition = schieber->tickPosition();
    o.tickInterval = schieber->tickInterval();
    o.upsideDown = schieber->invertedAppearance() != (o.direction == Qt::RightToLeft);
    const QRect r =
        schieber->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, schieber);
    return QPointF(schieber->mapTo(&kopie.view, r.center()));
}

} // namespace

// The fast mode chosen on the behaviour page turns the tray icon's green line off, and the
// privacy mode brings it back: the icon follows the setting, not the status panel.
TEST_F(Einstellungsfenster, ModusFaerbtTraySymbol) {
    vorlage->setzeBool(QStringLiteral("dsgvoModus"), true);
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    const Fenster icon = trayIcon();
    ASSERT_NE(icon.id, 0u);
    int gruen = 0;
    EXPECT_TRUE(warteBis([&] { return (gruen = gruenePunkte(bild(icon))) > 0; }, frist))
        << "kein grünes Symbol im Datenschutzmodus";
    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::verhalten));
    auto* seite = kopie.seite<VerhaltenSeite>(Kategorie::verhalten);

    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, seite->schnellKnopf()));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("dsgvoModus"), false))
        << logText().toStdString();
    EXPECT_TRUE(warteBis([&] { return (gruen = gruenePunkte(bild(icon))) == 0; }, frist))
        << gruen << " grüne Punkte im schnellen Modus";

    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, seite->datenschutzKnopf()));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("dsgvoModus"), true)) << logText().toStdString();
    EXPECT_TRUE(warteBis([&] { return (gruen = gruenePunkte(bild(icon))) > 0; }, frist))
        << "das Symbol bleibt ohne Grün";
    beendeSauber();
}

// The HUD page's controls driven with real input. The colour button opens the colour dialog:
// a colour typed into its HTML field and Enter reach the settings file without alpha; the
// dialog left with Escape, a colour typed all the same, changes nothing. The size slider,
// its handle clicked and moved with keys, writes its steps of 5 % between 60 and 160 %, and
// its caption shows the same picture whenever the size comes back. Each style box, opened with
// a click, takes the entry chosen with the arrow keys and Enter.
TEST_F(Einstellungsfenster, HUDRegelnMitEchterEingabe) {
    vorlage->setzeText(QStringLiteral("hudStil"), QStringLiteral("energie"));
    vorlage->setzeText(QStringLiteral("hudFarbe"), QStringLiteral("#4FB4FF"));
    vorlage->setzeKommazahl(QStringLiteral("hudGroesse"), 1.0);
    vorlage->setzeText(QStringLiteral("liveAnzeigeStil"), QStringLiteral("pille"));
    Fenster fenster;
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    EinstellungsKopie& kopie = *fensterKopie;
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::hud));
    auto* seite = kopie.seite<HUDSeite>(Kategorie::hud);
    ASSERT_NE(seite, nullptr);
    const auto sichtbar = [&](const QWidget* w) {
        return kopie.ort(rollbereichVon(seite)->viewport()).contains(kopie.ort(w));
    };
    ASSERT_TRUE(sichtbar(seite->farbe()));
    ASSERT_TRUE(sichtbar(seite->groesse()));
    // The dialog or list a control opens: a window of the program not shown before.
    const auto neuesFenster = [&](const std::function<void()>& oeffne, bool ohneFensterManager) {
        QList<quint64> alt;
        for (const Fenster& f : EchtesProgramm::fenster())
            alt << f.id;
        oeffne();
        if (HasFatalFailure()) return Fenster{};
        return warteAufFenster([&](const Fenster& f) {
            return !alt.contains(f.id) && f.ohneFensterManager == ohneFensterManager;
        });
    };

    // Colour: the dialog's HTML field takes the focus with its label's mnemonic.
    const QString farbe = QStringLiteral("hudFarbe");
    struct Farbwahl {
        QString getippt;
        QString schluss; // the key that leaves the dialog
        QString erwartet;
    };
    const Farbwahl farbwahlen[] = {
        {QStringLiteral("#12abef"), QStringLiteral("Return"), QStringLiteral("#12ABEF")},
        {QStringLiteral("#00ff00"), QStringLiteral("Escape"), QStringLiteral("#12ABEF")},
    };
    for (const Farbwahl& w : farbwahlen) {
        SCOPED_TRACE(w.schluss.toStdString());
        const Fenster dialog = neuesFenster(
            [&] { ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, seite->farbe())); }, false);
        ASSERT_NE(dialog.id, 0u) << logText().toStdString();
        ASSERT_TRUE(warteBis([&] { return X11Test::fokus() == dialog.id; }, frist))
            << dialog.titel.toStdString();
        ASSERT_TRUE(Xdotool::taste({QStringLiteral("alt+h")}));
        ASSERT_TRUE(Xdotool::tippe(w.getippt));
        ASSERT_TRUE(Xdotool::taste({w.schluss}));
        ASSERT_TRUE(warteBisWeg([&](const Fenster& f) { return f.id == dialog.id; }))
            << logText().toStdString();
        // After Escape the colour holds at once; a late write shows at the end, behind the
        // later steps' writes.
        ASSERT_TRUE(warteAufEinstellung(farbe, w.erwartet))
            << einstellung(farbe).toString().toStdString();
    }

    // Size: a click on the slider's handle gives it the focus and leaves its value; keys do
    // the rest, one step at a time. After each step the file holds the new size; the caption
    // may still show the last one, but never one between, so the first picture not seen
    // before is the new size's.
    const QString groesse = QStringLiteral("hudGroesse");
    const QRect beschriftung = kopie.ort(seite->groesseText());
    QList<std::pair<double, QImage>> gesehen{{1.0, warteAufRuhe(fenster, beschriftung)}};
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, griff(kopie, seite->groesse())));
    ASSERT_EQ(einstellung(groesse).toDouble(), 1.0);
    const std::pair<const char*, double> stufen[] = {
        {"End", 1.6},  {"Home", 0.6},  {"Right", 0.65}, {"Right", 0.7}, {"Right", 0.75},
        {"Left", 0.7}, {"Left", 0.65}, {"Left", 0.6},   {"End", 1.6},
    };
    for (const auto& [taste, erwartet] : stufen) {
        SCOPED_TRACE(erwartet);
        ASSERT_TRUE(Xdotool::taste({QString::fromLatin1(taste)}));
        ASSERT_TRUE(warteBis(
            [&] { return std::abs(einstellung(groesse).toDouble() - erwartet) < 1e-9; }, frist))
            << einstellung(groesse).toDouble() << logText().toStdString();
        const auto frueher = std::find_if(gesehen.begin(), gesehen.end(), [&](const auto& g) {
            return std::abs(g.first - erwartet) < 1e-9;
        });
        if (frueher != gesehen.end()) {
            EXPECT_TRUE(
                warteBis([&] { return bild(fenster, beschriftung) == frueher->second; }, frist));
            continue;
        }
        // A size not seen before shows a caption not seen before.
        QImage neu;
        EXPECT_TRUE(warteBis(
            [&] {
                neu = bild(fenster, beschriftung);
                return std::none_of(gesehen.begin(), gesehen.end(),
                                    [&](const auto& g) { return g.second == neu; });
            },
            frist));
        gesehen.append({erwartet, neu});
    }

    // Styles: the live display's box lies further down the page.
    struct Auswahl {
        QComboBox* box;
        QString schluessel;
        int schritte; // Down presses from the stored entry
        QString erwartet;
        bool ansEnde;
    };
    const Auswahl auswahlen[] = {
        {seite->stil(), QStringLiteral("hudStil"), 3, QStringLiteral("strahlen"), false},
        {seite->anzeigeStil(), QStringLiteral("liveAnzeigeStil"), 1, QStringLiteral("insel"), true},
    };
    for (const Auswahl& a : auswahlen) {
        SCOPED_TRACE(a.schluessel.toStdString());
        if (a.ansEnde) {
            ASSERT_NO_FATAL_FAILURE(rolle(fenster, kopie, seite, true));
        }
        QComboBox* box = a.box;
        ASSERT_TRUE(sichtbar(box));
        ASSERT_EQ(box->itemData(box->currentIndex() + a.schritte).toString(), a.erwartet);
        const Fenster liste =
            neuesFenster([&] { ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, box)); }, true);
        ASSERT_NE(liste.id, 0u) << logText().toStdString();
        ASSERT_TRUE(Xdotool::taste(QStringList(a.schritte, QStringLiteral("Down"))));
        ASSERT_TRUE(Xdotool::taste({QStringLiteral("Return")}));
        ASSERT_TRUE(warteBisWeg([&](const Fenster& f) { return f.id == liste.id; }))
            << logText().toStdString();
        EXPECT_TRUE(warteAufEinstellung(a.schluessel, a.erwartet))
            << einstellung(a.schluessel).toString().toStdString();
    }
    // The cancelled colour dialog wrote nothing before all that.
    EXPECT_EQ(einstellung(farbe).toString().toStdString(), "#12ABEF");
    beendeSauber();
}

// The HUD page reached from another page, as a user goes there: its preview shows what the
// preview's painter draws alone for the same style, colour, size and time, in the place the
// page gives it, for every style chosen in its box with real keys. Its clock stands still
// for the comparison; its frames go on.
TEST_F(Einstellungsfenster, HUDVorschauZeigtDasBildIhresMalers) {
    constexpr double zeit = 4.25;
    const QColor farbe(0x4F, 0xB4, 0xFF);
    constexpr double groesse = 1.15;
    zusatzUmgebung.insert(QStringLiteral("VOKAMI_VORSCHAU_ZEIT"), QString::number(zeit));
    vorlage->setzeText(QStringLiteral("hudStil"), HUDStil(HUDStil::energie).rohwert());
    vorlage->setzeText(QStringLiteral("hudFarbe"), farbe.name(QColor::HexRgb).toUpper());
    vorlage->setzeKommazahl(QStringLiteral("hudGroesse"), groesse);
    Fenster fenster;
    auto* seite = oeffneUeberUmweg<HUDSeite>(fenster, Kategorie::hud);
    ASSERT_NE(seite, nullptr);
    EinstellungsKopie& kopie = *fensterKopie;
    const HUDVorschau* vorschau = seite->vorschau();
    const QRect ort = kopie.ort(vorschau);
    const auto allein = [&](HUDStil stil) {
        QImage b(ort.size(), QImage::Format_ARGB32_Premultiplied);
        b.fill(Qt::transparent);
        QPainter p(&b);
        HUDVorschau::Zwischenbilder zwischen;
        HUDVorschau::male(p, QSizeF(ort.size()), stil, farbe, groesse, zeit, zwischen,
                          vorschau->grund());
        return b;
    };
    QComboBox* box = seite->stil();
    const QList<HUDStil>& stile = HUDStil::alle();
    ASSERT_EQ(stile.first(), HUDStil(HUDStil::energie));
    for (qsizetype i = 0; i < stile.size(); ++i) {
        const HUDStil stil = stile[i];
        SCOPED_TRACE(stil.rohwert().toStdString());
        if (i > 0) {
            // The next entry of the style box's list, with a click, a key and Enter.
            QList<quint64> alt;
            for (const Fenster& f : EchtesProgramm::fenster())
                alt << f.id;
            ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, box));
            const Fenster liste = warteAufFenster(
                [&](const Fenster& f) { return !alt.contains(f.id) && f.ohneFensterManager; });
            ASSERT_NE(liste.id, 0u) << logText().toStdString();
            ASSERT_TRUE(Xdotool::taste({QStringLiteral("Down")}));
            ASSERT_TRUE(Xdotool::taste({QStringLiteral("Return")}));
            ASSERT_TRUE(warteBisWeg([&](const Fenster& f) { return f.id == liste.id; }))
                << logText().toStdString();
            ASSERT_TRUE(warteAufEinstellung(QStringLiteral("hudStil"), stil.rohwert()))
                << einstellung(QStringLiteral("hudStil")).toString().toStdString();
        }
        const QImage soll = allein(stil);
        erwarteBild(
            fenster, ort, [&] { return soll; }, QStringLiteral("vorschau-") + stil.rohwert());
    }
    beendeSauber();
}

// The behaviour page reached from another page: each mode tile shows what the tile's painter
// draws alone over the card beneath it, the chosen one lit, before and after a click on the
// fast mode moves the choice.
TEST_F(Einstellungsfenster, ModusKachelnZeigenDasBildIhresMalers) {
    vorlage->setzeBool(QStringLiteral("dsgvoModus"), true);
    Fenster fenster;
    auto* seite = oeffneUeberUmweg<VerhaltenSeite>(fenster, Kategorie::verhalten);
    ASSERT_NE(seite, nullptr);
    EinstellungsKopie& kopie = *fensterKopie;
    const ModusKnopf* kacheln[] = {seite->datenschutzKnopf(), seite->schnellKnopf()};
    const auto pruefe = [&](const char* schritt) {
        for (const ModusKnopf* k : kacheln) {
            SCOPED_TRACE(k->titel().toStdString());
            const QRect ort = kopie.ort(k);
            const auto soll = [&] {
                // The card's own fill, just beside the tile: the ground the tile is laid on.
                const QColor karte =
                    bild(fenster, QRect(ort.left() - 3, ort.center().y(), 1, 1)).pixelColor(0, 0);
                QImage b(ort.size(), QImage::Format_ARGB32_Premultiplied);
                b.fill(karte);
                QPainter p(&b);
                ModusKnopf::male(p, QSizeF(ort.size()), k->symbol(), k->titel(),
                                 k->aktiv() ? 1.0 : 0.0);
                return b;
            };
            erwarteBild(fenster, ort, soll,
                        QStringLiteral("kachel-%1-%2")
                            .arg(QLatin1String(schritt))
                            .arg(k == kacheln[0] ? QStringLiteral("datenschutz")
                                                 : QStringLiteral("schnell")));
        }
    };
    ASSERT_TRUE(kacheln[0]->aktiv());
    ASSERT_FALSE(kacheln[1]->aktiv());
    ASSERT_NO_FATAL_FAILURE(pruefe("vorher"));
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, kacheln[1]));
    ASSERT_TRUE(warteAufEinstellung(QStringLiteral("dsgvoModus"), false))
        << logText().toStdString();
    kopie.model.setze(SettingsModel::Feld::dsgvoModus, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    ASSERT_TRUE(kacheln[1]->aktiv());
    ASSERT_NO_FATAL_FAILURE(pruefe("nachher"));
    beendeSauber();
}
