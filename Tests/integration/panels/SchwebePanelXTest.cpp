// The floating history panel on a real X server with a window manager: a new action
// result shows it with its card highlighted without taking the focus from the window the
// user works in; Escape pressed there and a click outside hide it; a click on the card
// does not; insert hides it and then pastes.
#include "Fakes/FakeEinfueger.h"
#include "Fakes/FakeKompositor.h"
#include "Hilfen/FokusSenke.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/Xdotool.h"
#include "Plattform/X11/EigeneEingabe.h"
#include "Plattform/X11/X11Klickwaechter.h"
#include "Plattform/X11/X11Tastenlauscher.h"
#include "Vokami/Panels/GlasVerlaufController.h"
#include "Vokami/Panels/GlasVerlaufModel.h"
#include "Vokami/Panels/GlasVerlaufView.h"
#include "Vokami/Panels/SchwebePanel.h"
#include "Vokami/Panels/SchwebePanels.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

void pause(int ms) {
    QDeadlineTimer t(ms);
    warteBis([&] { return t.hasExpired(); }, ms + 1000);
}

struct Aufbau {
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    VerlaufStore verlauf{speicher};
    StatistikSpeicher statistik{speicher, StatistikSpeicher::Rolle::erfassend};
    FakeEinfueger einfueger;
    QtPlaner planer;
    SchwebePanels panels{{&verlauf, &statistik, speicher, std::make_shared<FakeKompositor>(false),
                          &einfueger, &planer}};
    EigeneEingabe eigene;
    X11Tastenlauscher lauscher{eigene};
    std::unique_ptr<FokusSenke> senke;

    Aufbau() {
        QObject::connect(&lauscher, &Tastenlauscher::escapeGedrueckt, &panels,
                         &SchwebePanels::escape);
        EXPECT_TRUE(lauscher.starte());
        panels.beobachteKlicks(std::make_unique<X11Klickwaechter>());
        zeigeSenke(senke);
    }

    SchwebePanel* zeigeErgebnis(const QString& text) {
        verlauf.hinzufuegen(QStringLiteral("Aktion"), text);
        panels.zeigeNeuesErgebnis(text);
        SchwebePanel* p = panels.verlauf().fenster();
        EXPECT_TRUE(p && warteBis([&] { return p->isVisible(); }));
        return p;
    }
};

} // namespace

TEST(SchwebePanelX, ErgebnisOhneFokusEscapeUndKlick) {
    Aufbau a;
    SchwebePanel* panel = a.zeigeErgebnis(QStringLiteral("Drei Punkte, kurz gefasst."));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(frageX(panel->winId()).ohneFensterManager);
    EXPECT_EQ(a.panels.verlauf().model().hervorID(), a.verlauf.eintraege().first().id);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Drei Punkte, kurz gefasst."));
    pause(300);
    EXPECT_TRUE(hatFokus(*a.senke));

    // Escape typed into the other window hides the panel.
    XTastatur tastatur;
    tastatur.tippe(tastatur.keycode("Escape"));
    EXPECT_TRUE(warteBis([&] { return !panel->isVisible(); }));
    EXPECT_TRUE(hatFokus(*a.senke));

    // A click on the card keeps it; one outside hides it.
    a.zeigeErgebnis(QStringLiteral("Zweites Ergebnis"));
    const QPoint karte = panel->pos() + QPoint(280, 330);
    ASSERT_TRUE(Xdotool::fuehreAus(
        {"mousemove", QString::number(karte.x()), QString::number(karte.y()), "click", "1"}));
    pause(300);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(Xdotool::fuehreAus({"mousemove", "1260", "40", "click", "1"}));
    EXPECT_TRUE(warteBis([&] { return !panel->isVisible(); }));
}

TEST(SchwebePanelX, EinfuegenVersteckeZuerst) {
    Aufbau a;
    SchwebePanel* panel = a.zeigeErgebnis(QStringLiteral("Einzufügender Text"));
    ASSERT_TRUE(panel);
    GlasVerlaufView* view = a.panels.verlauf().view();
    ASSERT_TRUE(view);
    view->tippe({GlasVerlaufBild::Ziel::Art::karte, a.verlauf.eintraege().first().id,
                 VerlaufKarte::Knopf::einfuegen});
    EXPECT_TRUE(warteBis([&] { return !panel->isVisible(); }));
    EXPECT_TRUE(a.einfueger.ereignisse.isEmpty());
    EXPECT_TRUE(warteBis([&] { return !a.einfueger.ereignisse.isEmpty(); }));
    EXPECT_EQ(a.einfueger.ereignisse, QStringList({QStringLiteral("paste:Einzufügender Text")}));
    EXPECT_TRUE(hatFokus(*a.senke));
}

// The panel never takes the focus by itself, but a click into a card's word field gives
// that field the keyboard.
TEST(SchwebePanelX, WortfeldBekommtTastaturNachKlick) {
    Aufbau a;
    SchwebePanel* panel = a.zeigeErgebnis(QStringLiteral("Termin mit Kubernetes"));
    ASSERT_TRUE(panel);
    GlasVerlaufView* view = a.panels.verlauf().view();
    ASSERT_TRUE(view);
    const QUuid id = a.verlauf.eintraege().first().id;
    view->tippe({GlasVerlaufBild::Ziel::Art::karte, id, VerlaufKarte::Knopf::lernen});
    QLineEdit* feld = view->wortFeld(id);
    ASSERT_TRUE(feld);
    pause(300);
    const QPoint mitte = feld->mapToGlobal(feld->rect().center());
    ASSERT_TRUE(Xdotool::fuehreAus(
        {"mousemove", QString::number(mitte.x()), QString::number(mitte.y()), "click", "1"}));
    ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); }));
    ASSERT_TRUE(Xdotool::fuehreAus({"type", "--delay", "30", "Kubernetes"}));
    EXPECT_TRUE(warteBis([&] { return feld->text() == QStringLiteral("Kubernetes"); }));
    EXPECT_TRUE(a.senke->feld->text().isEmpty());
}
