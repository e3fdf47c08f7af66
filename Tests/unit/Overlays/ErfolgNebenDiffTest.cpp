// An achievement shown while the word diff is up never covers the diff's card, whichever
// comes first, at every HUD scale and for one to three lines of diff; the diff keeps its
// usual place when there is nothing to keep clear of.
#include "Fakes/FakeKompositor.h"
#include "Fakes/FakePlaner.h"
#include "Hilfen/RechteckText.h"
#include "Vokami/Koordinator/QtAnzeigen.h"
#include "Vokami/Overlays/Diff/DiffBoxController.h"
#include "Vokami/Overlays/Diff/DiffBoxMaler.h"
#include "Vokami/Overlays/Gemeinsam/OverlayFenster.h"
#include "Vokami/Overlays/HUD/HUDMaler.h"
#include "Vokami/Overlays/HUD/HUDModel.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The diff panel's card and the HUD's achievement card as the screen has them now.
QRect diffKarte(const QWidget& diff, const QList<WortDiff::Segment>& segmente) {
    return DiffBoxMaler::karte(QSizeF(diff.size()), WortDiff::kompakt(segmente, 3))
        .translated(diff.pos())
        .toAlignedRect();
}

QWidget* fensterMitTitel(const QString& titel) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == titel) return w;
    return nullptr;
}

} // namespace

TEST(ErfolgNebenDiff, KarteVerdecktDenDiffNie) {
    const QString lang = QStringLiteral(
        "Also wir treffen uns morgen um zehn Uhr am Bahnhof und gehen dann gemeinsam zum "
        "Hafen hinunter, wo das Schiff auf uns wartet und der Kapitän schon ungeduldig ist");
    struct Fall {
        const char* name;
        double groesse; // HUD scale
        QString gesagt, geschrieben;
        bool erfolgZuerst;
    };
    const Fall faelle[] = {
        {"eine Zeile", 1.0, QStringLiteral("das ist ein test"), QStringLiteral("Das war ein Test."),
         false},
        {"drei Zeilen, groß", 1.5, lang, lang + QStringLiteral(" und froh."), false},
        {"klein, Erfolg zuerst", 0.5, QStringLiteral("eins zwei"), QStringLiteral("Eins, drei."),
         true},
        {"doppelt, Erfolg zuerst", 2.0, lang, QStringLiteral("Kurz."), true},
    };
    int gewichen = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        FakePlaner planer;
        auto speicher = Speicher::imSpeicher();
        QtAnzeigen anzeigen(speicher, planer, std::make_shared<FakeKompositor>(true), nullptr);
        HUDModel& hud = anzeigen.hud();
        const auto segmente = WortDiff::vergleiche(f.gesagt, f.geschrieben);
        const auto feiere = [&] {
            hud.setzeGroesse(f.groesse);
            hud.setzeErfolg(QStringLiteral("Jungfernfahrt"));
            anzeigen.zeigeHUD();
        };
        if (f.erfolgZuerst) feiere();
        anzeigen.zeigeDiff(segmente, 5);
        if (!f.erfolgZuerst) feiere();

        const QWidget* diff = fensterMitTitel(QStringLiteral("Vokami Diff"));
        const QWidget* hudFenster = fensterMitTitel(QStringLiteral("Vokami HUD"));
        ASSERT_NE(diff, nullptr);
        ASSERT_NE(hudFenster, nullptr);
        const QRect erfolg =
            HUDMaler::erfolgFlaeche(QSizeF(hudFenster->size()), f.groesse, *hud.erfolg())
                .translated(hudFenster->pos())
                .toAlignedRect();
        const QRect karte = diffKarte(*diff, segmente);
        EXPECT_FALSE(karte.intersects(erfolg))
            << rechteckText(karte) << " " << rechteckText(erfolg);
        // Still centred, and where it moved, only as far as it had to.
        const QRect v = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint ueblich =
            OverlayFenster::position(v, diff->size(), DiffBoxController::abstandUnten);
        EXPECT_EQ(diff->x(), ueblich.x());
        EXPECT_LE(diff->y(), ueblich.y());
        if (diff->y() < ueblich.y()) {
            ++gewichen;
            EXPECT_LE(erfolg.top() - karte.bottom(), DiffBoxController::abstandFrei + 2);
        }
        // The achievement's end moves nothing back while the diff shows.
        const QPoint stand = diff->pos();
        hud.setzeErfolg(std::nullopt);
        anzeigen.versteckeHUD();
        EXPECT_EQ(diff->pos(), stand);
        anzeigen.schliesseDiff();
    }
    // The cases hold a real conflict: at its usual place the diff would have been covered.
    EXPECT_GE(gewichen, 2);
}

TEST(ErfolgNebenDiff, PositionOhneKonfliktUnveraendert) {
    const QRect v(0, 0, 1440, 900);
    const QSize panel(420, 160);
    const QRectF karte(50, 50, 320, 60);
    const QPoint ueblich = OverlayFenster::position(v, panel, DiffBoxController::abstandUnten);
    struct Fall {
        const char* name;
        QRect frei;
        int erwartetY;
    };
    const int kartenUnten = ueblich.y() + 110;
    const Fall faelle[] = {
        {"nichts frei zu halten", QRect(), ueblich.y()},
        {"weit darunter", QRect(500, kartenUnten + 40, 400, 50), ueblich.y()},
        {"seitlich daneben", QRect(1000, ueblich.y() + 60, 200, 50), ueblich.y()},
        {"überdeckt die untere Zeile", QRect(560, kartenUnten - 20, 320, 60),
         ueblich.y() - 20 - DiffBoxController::abstandFrei},
        {"zu nah darunter", QRect(560, kartenUnten + 3, 320, 60),
         ueblich.y() - (DiffBoxController::abstandFrei - 3)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QPoint p = DiffBoxController::position(v, panel, karte, f.frei);
        EXPECT_EQ(p.x(), ueblich.x());
        EXPECT_EQ(p.y(), f.erwartetY);
    }
}
