// The settings window of the real program, opened from the status panel's button and
// driven with real X input: every sidebar row takes a click (in the middle or at its far
// right end), and keys typed into its fields and a recorded hotkey reach the settings file.
// A wheel turned over a page's controls scrolls the page and changes no setting; a key that
// edits text is refused as a hotkey of its own; the mode chosen here recolours the tray icon.
// A recorded raw-text key and the tool servers' filesystem template are removed again with
// real clicks. The HUD page's colour, size and styles are set through its colour dialog, its
// slider's keys and its boxes' lists. The pages that embed a painted surface (the HUD
// page's preview, the behaviour page's mode tiles) show on the screen what its painter draws
// alone.
#include "Benutzerinstallation.h"
#include "EchtesProgramm.h"
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Hilfen/DbusSitzung.h"
#include "Hilfen/PixelAbweichung.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Hilfen/Zugangsbaum.h"
#include "Vokami/Einstellungsfenster/AktualisierungSeite.h"
#include "Vokami/Einstellungsfenster/FaehigkeitenSeite.h"
#include "Vokami/Einstellungsfenster/HUDSeite.h"
#include "Vokami/Einstellungsfenster/KontoSeite.h"
#include "Vokami/Einstellungsfenster/MCPSeite.h"
#include "Vokami/Einstellungsfenster/ModusKnopf.h"
#include "Vokami/Einstellungsfenster/NavZeile.h"
#include "Vokami/Einstellungsfenster/Schalter.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Einstellungsfenster/TastenSeite.h"
#include "Vokami/Einstellungsfenster/TastenZeile.h"
#include "Vokami/Einstellungsfenster/TextbausteinSeite.h"
#include "Vokami/Einstellungsfenster/VerhaltenSeite.h"
#include "Vokami/Einstellungsfenster/VerzeichnisseSeite.h"
#include "Vokami/Einstellungsfenster/VokabularSeite.h"
#include "Vokami/Overlays/HUD/HUDVorschau.h"
#include "VokamiCore/Aktualisierung/UpdateAus.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/HUDStil.h"
#include "VokamiCore/Einstellungen/MCPServerKonfig.h"
#include "VokamiCore/Einstellungen/PfadAlias.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <atspi/atspi.h>

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// Pages read the key store while they are built: a fake one for the copy's lifetime.
struct Tresorattrappe {
    Tresorattrappe() { SchluesselTresor::installiere(std::make_unique<FakeGeheimnisSpeicher>()); }
    ~Tresorattrappe() { SchluesselTresor::installiere(nullptr); }
};

// The settings window as the program builds it, for where its controls lie.
struct EinstellungsKopie {
    explicit EinstellungsKopie(std::shared_ptr<Speicher> speicher)
        : model(std::move(speicher), nullptr, [] { return false; }) {}

    // The page, chosen and laid out as the window shows it.
    template <typename Seite> Seite* seite(Kategorie k) {
        view.waehle(k);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        return qobject_cast<Seite*>(view.seite(k));
    }

    // Where a control lies in the window.
    QRect ort(const QWidget* w) const { return {w->mapTo(&view, QPoint()), w->size()}; }

    // Where each page shows its title; the pages below may move on their own (the HUD
    // page's preview does).
    QRect titelZeile() const {
        const QWidget* titel = view.seitenTitel(Kategorie::tasten);
        return {210, titel->mapTo(&view, QPoint()).y(), 1000 - 210, titel->height()};
    }

    Tresorattrappe tresor;
    SettingsModel model;
    Konto konto{{std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                 [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                 nullptr,
                 {}}};
    SettingsView view{model, konto, [] {}, {}};
};

bool fastGleich(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
           std::abs(a.blue() - b.blue()) <= 6;
}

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

// The controls whose value a wheel would turn.
QList<QWidget*> radZiele(QWidget* seite) {
    QList<QWidget*> ziele;
    for (QWidget* w : seite->findChildren<QWidget*>()) {
        if (qobject_cast<QScrollBar*>(w)) continue;
        if (qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QComboBox*>(w))
            ziele << w;
    }
    return ziele;
}

QScrollArea* rollbereichVon(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* r = qobject_cast<QScrollArea*>(w)) return r;
    return nullptr;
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

class Einstellungsfenster : public EchtesProgramm {
protected:
    // The settings window as a user opens it: the status panel's button.
    Fenster oeffneEinstellungen() {
        starte();
        const Fenster panel = oeffneStatusPanel();
        if (panel.id == 0) return {};
        klickeImStatusPanel(panel, StatusPanelZiel::einstellungen);
        const Fenster fenster = warteAufFenster(&istEinstellungen);
        EXPECT_TRUE(warteBisWeg(&istStatusPanel));
        return fenster;
    }

    // Shows a page by a click on its sidebar row.
    void zeige(const Fenster& fenster, EinstellungsKopie& kopie, Kategorie k) {
        const QImage vorher = warteAufRuhe(fenster, kopie.titelZeile());
        ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, kopie.view.navZeile(k)));
        ASSERT_TRUE(warteAufAnderesBild(fenster, kopie.titelZeile(), vorher))
            << logText().toStdString();
    }

    // Until the screen shows in `ort` (window coordinates) what `sollBild` gives, within the
    // picture tolerance: a channel off by more than 8 in at most one pixel in a thousand.
    // On failure both pictures are written to bildvergleich/ for a look.
    void erwarteBild(const Fenster& fenster, const QRect& ort,
                     const std::function<QImage()>& sollBild, const QString& name) {
        const qsizetype erlaubt = qsizetype(ort.width()) * ort.height() / 1000;
        QImage gesehen, soll;
        PixelAbweichung abweichung;
        const bool gleich = warteBis(
            [&] {
                soll = sollBild();
                gesehen = bild(fenster, ort);
                if (gesehen.size() != soll.size()) return false;
                abweichung = PixelAbweichung::zwischen(gesehen, soll);
                return abweichung.pixel <= erlaubt;
            },
            frist);
        if (gleich) return;
        QDir().mkpath(QStringLiteral("bildvergleich"));
        gesehen.save(QStringLiteral("bildvergleich/%1-bildschirm.png").arg(name));
        soll.save(QStringLiteral("bildvergleich/%1-maler.png").arg(name));
        ADD_FAILURE() << name.toStdString() << ": " << abweichung.pixel
                      << " Pixel weichen ab (größte Abweichung " << abweichung.groesste
                      << "), erlaubt " << erlaubt;
    }

    // Turns the wheel both ways over every slider, spin box and combo box of the shown page,
    // the pointer resting on each: first those the top of the page shows, then, scrolled to
    // its end, the rest. Two steps away and two back leave the page where it was whether
    // the wheel scrolled it or not. Ends at the top of the page.
    void dreheRadUeberReglern(const Fenster& fenster, EinstellungsKopie& kopie, QWidget* seite) {
        QScrollArea* rollen = rollbereichVon(seite);
        ASSERT_NE(rollen, nullptr);
        QList<QWidget*> offen = radZiele(seite);
        ASSERT_FALSE(offen.isEmpty());
        const auto rad = [&](QPoint ort, int knopf, int anzahl) {
            ASSERT_TRUE(Xdotool::klicke(fenster.geometrie.topLeft() + ort, knopf, anzahl));
        };
        for (const bool unten : {false, true}) {
            if (unten) {
                ASSERT_NO_FATAL_FAILURE(rolle(fenster, kopie, seite, true));
            }
            const QRect sichtbar = kopie.ort(rollen->viewport());
            for (auto it = offen.begin(); it != offen.end();) {
                QWidget* w = *it;
                const QRect ort = kopie.ort(w);
                if (!w->isVisibleTo(&kopie.view) || !sichtbar.contains(ort)) {
                    ++it;
                    continue;
                }
                SCOPED_TRACE(w->metaObject()->className());
                // At the end of the page the first steps go up, so the page can come back.
                ASSERT_NO_FATAL_FAILURE(rad(ort.center(), unten ? 4 : 5, 2));
                ASSERT_NO_FATAL_FAILURE(rad(ort.center(), unten ? 5 : 4, 2));
                it = offen.erase(it);
            }
        }
        for (const QWidget* w : offen)
            EXPECT_FALSE(w->isVisibleTo(&kopie.view)) << w->metaObject()->className();
        ASSERT_NO_FATAL_FAILURE(rolle(fenster, kopie, seite, false));
    }

    // Scrolls the shown page to its end or its top with the wheel beside its content, and
    // the copy's page the same way.
    void rolle(const Fenster& fenster, EinstellungsKopie& kopie, QWidget* seite, bool ansEnde) {
        QScrollArea* rollen = rollbereichVon(seite);
        ASSERT_NE(rollen, nullptr);
        const QPoint rand = rollen->viewport()->mapTo(&kopie.view, QPoint(10, 200));
        ASSERT_TRUE(Xdotool::klicke(fenster.geometrie.topLeft() + rand, ansEnde ? 5 : 4, 30));
        QScrollBar* balken = rollen->verticalScrollBar();
        balken->setValue(ansEnde ? balken->maximum() : 0);
        QCoreApplication::processEvents();
    }
};

// The same window with the program on a session bus that carries the accessibility bus:
// what a page says is read from the program's accessibility tree, as a screen reader
// reads it.
class EinstellungsfensterVorgelesen : public Einstellungsfenster {
protected:
    void SetUp() override {
        Einstellungsfenster::SetUp();
        ASSERT_TRUE(bus.laeuft());
        ASSERT_NE(bus.starteAtspi(), nullptr);
        ASSERT_EQ(atspi_init(), 0);
        vokami.nutzeBus(bus.adresse());
    }
    void TearDown() override { atspi_exit(); }

    // Every text the program's showing windows hold, once `fertig` accepts them.
    QStringList texte(const std::function<bool(const QStringList&)>& fertig) {
        QStringList gelesen;
        warteBis(
            [&] {
                gelesen.clear();
                for (const auto& e : Zugangsbaum::baum(vokami.pid()))
                    gelesen << e.name;
                return fertig(gelesen);
            },
            frist);
        return gelesen;
    }

    DbusSitzung bus;
};

} // namespace

TEST_F(Einstellungsfenster, JedeSeitePerKlickUndEingabenLandenInDerDatei) {
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    pruefeEingabe(fenster);

    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    const QRect titelZeile = kopie.titelZeile();

    struct Seite {
        Kategorie kategorie;
        std::function<void()> dann; // what the test does on the page once it shows
    };
    const auto tippeInFeld = [&](QWidget* feld, const QString& text) {
        ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, feld));
        ASSERT_TRUE(Xdotool::tippe(text));
    };
    const std::vector<Seite> seiten = {
        {Kategorie::mikrofon, {}},
        {Kategorie::sprache, {}},
        {Kategorie::schreibstil, {}},
        {Kategorie::vokabular,
         [&] {
             ASSERT_NO_FATAL_FAILURE(
                 tippeInFeld(kopie.seite<VokabularSeite>(Kategorie::vokabular)->editor(),
                             QStringLiteral("Kobold")));
             EXPECT_TRUE(warteAufEinstellung(QStringLiteral("vokabular"), QStringLiteral("Kobold")))
                 << einstellung(QStringLiteral("vokabular")).toString().toStdString();
             // Each stored keystroke leaves the caret where it was: a key typed at the start
             // lands at the start.
             ASSERT_TRUE(Xdotool::taste({QStringLiteral("Home")}));
             ASSERT_TRUE(Xdotool::tippe(QStringLiteral("X")));
             EXPECT_TRUE(
                 warteAufEinstellung(QStringLiteral("vokabular"), QStringLiteral("XKobold")))
                 << einstellung(QStringLiteral("vokabular")).toString().toStdString();
         }},
        {Kategorie::bausteine, {}},
        {Kategorie::faehigkeiten, {}},
        {Kategorie::verzeichnisse, {}},
        {Kategorie::mcp, {}},
        {Kategorie::hud, {}},
        {Kategorie::verhalten, {}},
        {Kategorie::konto,
         [&] {
             ASSERT_NO_FATAL_FAILURE(tippeInFeld(kopie.seite<KontoSeite>(Kategorie::konto)->name(),
                                                 QStringLiteral("Ada")));
             EXPECT_TRUE(warteAufEinstellung(QStringLiteral("nutzerName"), QStringLiteral("Ada")))
                 << einstellung(QStringLiteral("nutzerName")).toString().toStdString();
         }},
        {Kategorie::aktualisierung, {}},
        // Last: the window opens on it. A hotkey recorded from a real key press.
        {Kategorie::tasten,
         [&] {
             const TastenZeile* zeile = kopie.seite<TastenSeite>(Kategorie::tasten)->diktat();
             const QImage vorher = warteAufRuhe(fenster, kopie.ort(zeile));
             ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, zeile->aendernKnopf()));
             // The row shows that it waits for a key.
             ASSERT_TRUE(warteAufAnderesBild(fenster, kopie.ort(zeile), vorher));
             const QJsonValue alt = einstellung(QStringLiteral("diktatHotkey"));
             ASSERT_TRUE(Xdotool::taste({QStringLiteral("F8")}));
             ASSERT_TRUE(warteBis(
                 [&] { return einstellung(QStringLiteral("diktatHotkey")) != alt; }, frist))
                 << logText().toStdString();
             const Hotkey neu = Einstellungen(gespeichert()).lies(Einst::diktatHotkey);
             EXPECT_EQ(neu.keyCode, 100) << neu.name.toStdString();
         }},
    };
    ASSERT_EQ(seiten.size(), std::size_t(Kategorie::anzahl));

    bool ganzRechts = false;
    for (const Seite& s : seiten) {
        SCOPED_TRACE(s.kategorie.name().toStdString());
        const NavZeile* zeile = kopie.view.navZeile(s.kategorie);
        const QImage vorher = warteAufRuhe(fenster, titelZeile);
        // Every other row is clicked at its far right end: the whole row takes the click.
        if (ganzRechts) {
            const QRect r = kopie.ort(zeile);
            ASSERT_NO_FATAL_FAILURE(klicke(fenster, QPointF(r.right() - 2, r.center().y())));
        } else {
            ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, zeile));
        }
        ganzRechts = !ganzRechts;
        EXPECT_TRUE(warteAufAnderesBild(fenster, titelZeile, vorher)) << logText().toStdString();
        // The row shows the selection bar at its leading edge.
        const QRect balken(zeile->mapTo(&kopie.view, QPoint(1, zeile->height() / 2)), QSize(1, 1));
        QColor farbe;
        EXPECT_TRUE(warteBis(
            [&] {
                farbe = bild(fenster, balken).pixelColor(0, 0);
                return fastGleich(farbe, Stil::akzent());
            },
            frist))
            << farbe.name().toStdString() << logText().toStdString();
        if (s.dann) {
            ASSERT_NO_FATAL_FAILURE(s.dann());
        }
    }
    beendeSauber();
}

// A switch of the behaviour page and a snippet added, named by its trigger and deleted again,
// each with real clicks and keys; every step reaches the settings file.
TEST_F(Einstellungsfenster, SchalterUndTextbausteinMitEchterEingabe) {
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);

    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::verhalten));
    const bool toene = Einstellungen(gespeichert()).lies(Einst::soundAktiv);
    ASSERT_NO_FATAL_FAILURE(
        klicke(fenster, &kopie.view, kopie.seite<VerhaltenSeite>(Kategorie::verhalten)->sounds()));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("soundAktiv"), !toene))
        << logText().toStdString();

    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::bausteine));
    const auto bausteine = [&] { return Einstellungen(gespeichert()).lies(Einst::textbausteine); };
    const qsizetype anzahl = bausteine().size();
    auto* seite = kopie.seite<TextbausteinSeite>(Kategorie::bausteine);
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, seite->hinzufuegen()));
    ASSERT_TRUE(warteBis([&] { return bausteine().size() == anzahl + 1; }, frist))
        << logText().toStdString();
    // The copy shows the same cards as the window, so it knows where the new one lies.
    const QList<Textbaustein> mitNeuem = bausteine();
    kopie.model.setze(SettingsModel::Feld::textbausteine, QVariant::fromValue(mitNeuem));
    const TextbausteinSeite::Karte karte =
        kopie.seite<TextbausteinSeite>(Kategorie::bausteine)->karte(mitNeuem.last().id);
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, karte.ausloeser));
    ASSERT_TRUE(Xdotool::tippe(QStringLiteral("kobold")));
    EXPECT_TRUE(warteBis(
        [&] {
            const auto jetzt = bausteine();
            return jetzt.size() == anzahl + 1 && jetzt.last().ausloeser == QStringLiteral("kobold");
        },
        frist))
        << logText().toStdString();
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, karte.loeschen));
    EXPECT_TRUE(warteBis([&] { return bausteine().size() == anzahl; }, frist))
        << logText().toStdString();
    beendeSauber();
}

// The wheel over the behaviour and HUD pages' sliders and combo boxes scrolls the page; no
// value moves and nothing is written. A switch clicked afterwards is written, so every wheel
// step before it has been handled by then.
TEST_F(Einstellungsfenster, RadUeberReglernAendertNichts) {
    vorlage->setzeGanzzahl(QStringLiteral("startVerzoegerungMs"), 1500);
    vorlage->setzeBool(QStringLiteral("startVerzoegerungAktiv"), true);
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);

    struct Seite {
        Kategorie kategorie;
        QString zeuge;                              // the setting the closing click writes
        std::function<QWidget*(QWidget*)> schalter; // that click's switch
    };
    const Seite seiten[] = {
        {Kategorie::verhalten, QStringLiteral("soundAktiv"),
         [](QWidget* s) -> QWidget* { return static_cast<VerhaltenSeite*>(s)->sounds(); }},
        {Kategorie::hud, QStringLiteral("livePilleAktiv"),
         [](QWidget* s) -> QWidget* { return static_cast<HUDSeite*>(s)->pille(); }},
    };
    for (const Seite& s : seiten) {
        SCOPED_TRACE(s.kategorie.name().toStdString());
        ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, s.kategorie));
        QWidget* seite = kopie.seite<QWidget>(s.kategorie);
        ASSERT_NE(seite, nullptr);
        QJsonObject vorher = vokami.einstellungen();
        ASSERT_FALSE(vorher.isEmpty());
        ASSERT_NO_FATAL_FAILURE(dreheRadUeberReglern(fenster, kopie, seite));

        const QJsonValue zeuge = einstellung(s.zeuge);
        ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, s.schalter(seite)));
        ASSERT_TRUE(warteBis([&] { return einstellung(s.zeuge) != zeuge; }, frist))
            << logText().toStdString();
        QJsonObject nachher = vokami.einstellungen();
        vorher.remove(s.zeuge);
        nachher.remove(s.zeuge);
        for (auto it = nachher.begin(); it != nachher.end(); ++it)
            EXPECT_EQ(it.value(), vorher.value(it.key())) << it.key().toStdString();
        EXPECT_EQ(nachher.size(), vorher.size());
    }
    beendeSauber();
}

// Backspace pressed while a hotkey is recorded is refused, named in the row, and the
// recording goes on: the next key is the one recorded.
TEST_F(Einstellungsfenster, RuecktasteAlleinIstKeinHotkey) {
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    const TastenZeile* zeile = kopie.seite<TastenSeite>(Kategorie::tasten)->aktion();
    const QRect reihe = kopie.ort(zeile);
    const QJsonValue alt = einstellung(QStringLiteral("aktionHotkey"));

    QImage vorher = warteAufRuhe(fenster, reihe);
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, zeile->aendernKnopf()));
    ASSERT_TRUE(warteAufAnderesBild(fenster, reihe, vorher)) << logText().toStdString();
    vorher = warteAufRuhe(fenster, reihe);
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

    ASSERT_TRUE(Xdotool::taste({QStringLiteral("F9")}));
    ASSERT_TRUE(warteBis([&] { return einstellung(QStringLiteral("aktionHotkey")) != alt; }, frist))
        << logText().toStdString();
    EXPECT_EQ(Einstellungen(gespeichert()).lies(Einst::aktionHotkey).keyCode, 101);
    beendeSauber();
}

// On the capabilities page in fast mode, full authority and a tool group switched with real
// clicks reach the settings file; full authority switched off again leaves the groups as
// they were.
TEST_F(Einstellungsfenster, FaehigkeitenMitEchterEingabe) {
    vorlage->setzeBool(QStringLiteral("dsgvoModus"), false);
    vorlage->setzeBool(QStringLiteral("agentDateienAktiv"), true);
    vorlage->setzeBool(QStringLiteral("agentVollmacht"), false);
    vorlage->setzeBool(QStringLiteral("agentShellAktiv"), false);
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::faehigkeiten));
    auto* seite = kopie.seite<FaehigkeitenSeite>(Kategorie::faehigkeiten);
    ASSERT_EQ(seite->gruppen().size(), 5);

    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, seite->vollmacht()));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("agentVollmacht"), true))
        << logText().toStdString();
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, seite->vollmacht()));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("agentVollmacht"), false))
        << logText().toStdString();
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, seite->gruppen()[4]));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("agentShellAktiv"), true))
        << logText().toStdString();
    EXPECT_TRUE(Einstellungen(gespeichert()).lies(Einst::agentDateienAktiv));
    beendeSauber();
}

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

// With self-update off (this run says why in its log) the updates page does not promise a
// check every twelve hours; its card says why updates are off instead.
TEST_F(EinstellungsfensterVorgelesen, AktualisierungVersprichtKeineSucheWennAus) {
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    const QString praefix = QStringLiteral("Selbstaktualisierung aus: ");
    const qsizetype stelle = logText().indexOf(praefix);
    ASSERT_GE(stelle, 0) << logText().toStdString();
    const QString logGrund = logText().mid(stelle + praefix.size()).section(u'\n', 0, 0).trimmed();
    std::optional<UpdateAus> grund;
    for (const UpdateAus g : {UpdateAus::keineSchluessel, UpdateAus::keineInstallation,
                              UpdateAus::rechte, UpdateAus::root})
        if (UpdateAusText::logText(g) == logGrund) grund = g;
    ASSERT_TRUE(grund.has_value()) << logGrund.toStdString();

    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::aktualisierung));

    const QString wahr = Texte::text(UpdateAusText::textKey(*grund));
    const QStringList gelesen = texte([&](const QStringList& t) { return t.contains(wahr); });
    EXPECT_TRUE(gelesen.contains(wahr)) << gelesen.join(QStringLiteral(" | ")).toStdString();
    // Its button is read too: the tree read is the updates page's.
    EXPECT_TRUE(gelesen.contains(Texte::text(QStringLiteral("update.suchen"))))
        << gelesen.join(QStringLiteral(" | ")).toStdString();
    const QString versprechen = Texte::text(QStringLiteral("update.fuss"));
    for (const QString& t : gelesen) {
        EXPECT_FALSE(t.contains(versprechen)) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("12 Stunden"))) << t.toStdString();
    }
    beendeSauber();
}

// A folder row added with a real click on the folders page takes its folder from the dialog
// the row's folder button opens: a path typed there and Enter set the row's path and, as it
// was empty, its name. The dialog opened again and left with Escape changes nothing.
TEST_F(Einstellungsfenster, OrdnerAusDemDialogMitEchterEingabe) {
    QTemporaryDir wurzel;
    ASSERT_TRUE(wurzel.isValid());
    const QString ordner = QDir::cleanPath(wurzel.filePath(QStringLiteral("Ablage")));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::verzeichnisse));

    const auto aliase = [&] { return Einstellungen(gespeichert()).lies(Einst::verzeichnisAliase); };
    const qsizetype anzahl = aliase().size();
    const auto fuegeHinzu = [&] {
        const qsizetype vorher = aliase().size();
        ASSERT_NO_FATAL_FAILURE(
            klicke(fenster, &kopie.view,
                   kopie.seite<VerzeichnisseSeite>(Kategorie::verzeichnisse)->hinzufuegen()));
        ASSERT_TRUE(warteBis([&] { return aliase().size() == vorher + 1; }, frist))
            << logText().toStdString();
        // The copy shows the same rows as the window, so it knows where the new one lies.
        kopie.model.setze(SettingsModel::Feld::verzeichnisAliase, QVariant::fromValue(aliase()));
    };
    ASSERT_NO_FATAL_FAILURE(fuegeHinzu());
    const QUuid id = aliase().last().id;

    // The folder dialog is a window of its own; keys reach it once it holds the focus.
    const auto istDialog = [](const Fenster& f) {
        return !f.ohneFensterManager && !istEinstellungen(f) && !istTrayIcon(f);
    };
    const auto imDialog = [&](const QStringList& tasten, const QString& text) {
        ASSERT_NO_FATAL_FAILURE(
            klicke(fenster, &kopie.view,
                   kopie.seite<VerzeichnisseSeite>(Kategorie::verzeichnisse)->zeile(id).ordner));
        const Fenster dialog = warteAufFenster(istDialog);
        ASSERT_NE(dialog.id, 0u) << logText().toStdString();
        ASSERT_TRUE(warteBis([&] { return X11Test::fokus() == dialog.id; }, frist))
            << dialog.titel.toStdString();
        if (!text.isEmpty()) {
            ASSERT_TRUE(Xdotool::tippe(text));
        }
        ASSERT_TRUE(Xdotool::taste(tasten));
        ASSERT_TRUE(warteBisWeg(istDialog)) << logText().toStdString();
    };

    ASSERT_NO_FATAL_FAILURE(imDialog({QStringLiteral("Return")}, ordner));
    ASSERT_TRUE(warteBis([&] { return aliase().last().pfad == ordner; }, frist))
        << aliase().last().pfad.toStdString() << logText().toStdString();
    const QList<PfadAlias> gewaehlt = aliase();
    ASSERT_EQ(gewaehlt.size(), anzahl + 1);
    EXPECT_EQ(gewaehlt.last().id, id);
    EXPECT_EQ(gewaehlt.last().name, QStringLiteral("Ablage"));

    ASSERT_NO_FATAL_FAILURE(imDialog({QStringLiteral("Escape")}, {}));
    // A row added afterwards is written after whatever the cancelled dialog did.
    ASSERT_NO_FATAL_FAILURE(fuegeHinzu());
    const QList<PfadAlias> nachher = aliase();
    ASSERT_EQ(nachher.size(), anzahl + 2);
    EXPECT_EQ(nachher.mid(0, anzahl + 1), gewaehlt)
        << nachher[anzahl].name.toStdString() << " " << nachher[anzahl].pfad.toStdString();
    beendeSauber();
}

// A raw-text hotkey recorded from a real key press and removed with a real click on its row's
// remove button: the settings file holds it, then no longer does, and the other hotkeys stay
// as they were throughout.
TEST_F(Einstellungsfenster, RohtextHotkeyEntfernenMitEchterEingabe) {
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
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

    QImage vorher = warteAufRuhe(fenster, reihe);
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, zeile->aendernKnopf()));
    ASSERT_TRUE(warteAufAnderesBild(fenster, reihe, vorher)) << logText().toStdString();
    vorher = warteAufRuhe(fenster, reihe);
    ASSERT_TRUE(Xdotool::taste({QStringLiteral("F9")}));
    ASSERT_TRUE(
        warteBis([&] { return einstellung(QStringLiteral("rohtextHotkey")) != ohne; }, frist))
        << logText().toStdString();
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

// The filesystem template switched on and off with real clicks on the tool servers page: the
// settings file gets one active entry with the template's command, then loses it again; a
// server the user made keeps its place throughout.
TEST_F(Einstellungsfenster, MCPVorlageMitEchterEingabe) {
    const MCPServerKonfig eigener{QUuid::createUuid(), QStringLiteral("Notizen"),
                                  QStringLiteral("notes-mcp --stdio"), false};
    Einstellungen(vorlage).setze(Einst::mcpServer, {eigener});
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::mcp));
    const auto server = [&] { return Einstellungen(gespeichert()).lies(Einst::mcpServer); };
    ASSERT_EQ(server(), QList<MCPServerKonfig>{eigener});

    ASSERT_NO_FATAL_FAILURE(
        klicke(fenster, &kopie.view, kopie.seite<MCPSeite>(Kategorie::mcp)->preset()));
    ASSERT_TRUE(warteBis([&] { return server().size() == 2; }, frist)) << logText().toStdString();
    const QList<MCPServerKonfig> mitVorlage = server();
    EXPECT_EQ(mitVorlage[0], eigener);
    EXPECT_TRUE(mitVorlage[1].aktiv);
    EXPECT_TRUE(mitVorlage[1].befehl.startsWith(QLatin1String(MCPSeite::presetPraefix)))
        << mitVorlage[1].befehl.toStdString();

    // The new entry's block pushes the switch down: the copy shows the same list.
    kopie.model.setze(SettingsModel::Feld::mcpServer, QVariant::fromValue(mitVorlage));
    const Schalter* schalter = kopie.seite<MCPSeite>(Kategorie::mcp)->preset();
    ASSERT_TRUE(schalter->isChecked());
    const QRect ort = kopie.ort(schalter);
    warteAufRuhe(fenster, ort);
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, schalter));
    EXPECT_TRUE(warteBis([&] { return server() == QList<MCPServerKonfig>{eigener}; }, frist))
        << logText().toStdString();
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
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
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
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::vokabular));
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::hud));
    auto* seite = kopie.seite<HUDSeite>(Kategorie::hud);
    ASSERT_NE(seite, nullptr);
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
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::vokabular));
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::verhalten));
    auto* seite = kopie.seite<VerhaltenSeite>(Kategorie::verhalten);
    ASSERT_NE(seite, nullptr);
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

// With self-update on (the program installed for this user, its update server the loopback
// backend), the updates page promises the regular check, and its button clicked with real
// input shows each check's result: up to date for the same or an older version, failed when
// the server answers garbage or an error status, does not answer or drops the connection. A newer
// signed release found is installed and the program quits and starts again from it: that restart is
// what the user sees of it, as the page's "restarting" line is set as the program quits.
TEST_F(EinstellungsfensterVorgelesen, AktualisierungZeigtDasErgebnisDerSuche) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const Benutzerinstallation installation(ordner.path());
    ASSERT_TRUE(installation.installiere());
    const auto antworte = [&](const Antwort& antwort) {
        backend.http().route("GET", Benutzerinstallation::versionPfad,
                             [antwort](const Anfrage&) { return antwort; });
    };
    const auto version = [](const char* v) {
        return Antwort::json(200, QJsonDocument(QJsonObject{{"version", v}, {"sig", ""}}));
    };
    antworte(version("1.0.0"));
    vokami.nutzeProgramm(installation.starter());
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    // The check at the start found nothing newer; the page's checks come after it.
    ASSERT_TRUE(warteBis(
        [&] { return logText().contains(QStringLiteral("Update-Check: aktuell (lokal 1.0.0")); },
        frist))
        << logText().toStdString();

    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::aktualisierung));
    const QPushButton* suchen =
        kopie.seite<AktualisierungSeite>(Kategorie::aktualisierung)->suchen();
    const QString fuss = Texte::text(QStringLiteral("update.fuss"));
    QStringList gelesen = texte([&](const QStringList& t) { return t.contains(fuss); });
    EXPECT_TRUE(gelesen.contains(fuss)) << gelesen.join(QStringLiteral(" | ")).toStdString();

    const auto anfragen = [&] {
        return backend.http().anfragen(Benutzerinstallation::versionPfad).size();
    };
    // Click by click: the server's answer, the page's line. Once the server has the new
    // request the click has shown "searching", so the result read after it is this click's.
    struct Fall {
        const char* name;
        Antwort antwort;
        const char* status;
    };
    const Fall faelle[] = {
        {"gleiche Version", version("1.0.0"), "update.aktuell"},
        {"Unsinn", Antwort::text(200, "<html>Wartung</html>"), "update.fehler"},
        {"ältere Version", version("0.9.0"), "update.aktuell"},
        {"Serverfehler mit JSON", Antwort::text(503, "{}", "application/json"), "update.fehler"},
        {"Server schweigt", Antwort::haengt(), "update.fehler"},
        {"Verbindung getrennt", Antwort::trennt(), "update.fehler"},
    };
    QStringList ergebnisse;
    for (const char* key : {"update.aktuell", "update.fehler", "update.laedt"})
        ergebnisse << Texte::text(QString::fromLatin1(key));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        antworte(f.antwort);
        const qsizetype vorher = anfragen();
        ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, suchen));
        ASSERT_TRUE(warteBis([&] { return anfragen() > vorher; }, frist))
            << logText().toStdString();
        gelesen = texte([&](const QStringList& t) {
            return std::any_of(ergebnisse.begin(), ergebnisse.end(),
                               [&](const QString& e) { return t.contains(e); });
        });
        const QString erwartet = Texte::text(QString::fromLatin1(f.status));
        EXPECT_TRUE(gelesen.contains(erwartet))
            << gelesen.join(QStringLiteral(" | ")).toStdString() << logText().toStdString();
    }

    ASSERT_TRUE(installation.veroeffentliche(QStringLiteral("gut"), backend.http()));
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, suchen));
    EXPECT_EQ(vokami.warteAufEnde(frist), std::optional<int>(0)) << logText().toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("Update installiert: 2.0.0 → starte neu")))
        << logText().toStdString();
    EXPECT_TRUE(vokami.sanitizerBericht().isEmpty()) << vokami.sanitizerBericht().toStdString();
    const QString marke = vokami.pfad(QStringLiteral("state/stub-lief"));
    ASSERT_TRUE(warteBis([&] { return !Benutzerinstallation::lies(marke).isEmpty(); }, frist));
    EXPECT_EQ(Benutzerinstallation::lies(marke).trimmed(),
              (installation.wurzel() + QStringLiteral("/current/bin/vokami")).toUtf8());
    EXPECT_EQ(QFile::symLinkTarget(installation.wurzel() + QStringLiteral("/current")),
              installation.wurzel() + QStringLiteral("/versions/2.0.0"));
}
