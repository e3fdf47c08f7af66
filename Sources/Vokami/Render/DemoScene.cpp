/*
 * Sets up the script of the demo film and paints one frame of it in layers. The frame's progress
 * picks a scene and a position within it; that position goes on to the scene painters that
 * animate, while intro and settings get only the centre. The scene is drawn into a layer of its
 * own over the backdrop, and both are then cut to the rounded corners and laid on the caller's
 * painter.
 */
#include "Vokami/Render/DemoScene.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"
#include "Vokami/Render/DemoAgent.h"
#include "Vokami/Render/DemoDiktat.h"
#include "Vokami/Render/DemoEinstellungen.h"
#include "Vokami/Render/DemoIntro.h"
#include "Vokami/Render/DemoServer.h"
#include "Vokami/Render/DemoTeile.h"
#include "Vokami/Render/DemoZeitplan.h"

#include <QPainter>
#include <QPainterPath>

DemoScene DemoScene::film(qint64 frame, qint64 total) {
    DemoScene s;
    s.frame = frame;
    s.total = total;
    // Shares of the film, so scene 1 runs from 0.12 to 0.36: with 120 frames, frame 30 lies at
    // 0.25 and is (0.25 - 0.12) / 0.24, about 0.54, into the dictation.
    s.grenzen = {0.0, 0.12, 0.36, 0.6, 0.8, 1.0};
    // The dash between spaces becomes a word of its own, which makes ten words to reveal.
    s.gesprochen = QStringLiteral("Hey Sarah, quick update \u2014 the launch moved to Thursday.")
                       .split(QLatin1Char(' '));
    s.schritte = {QStringLiteral("Scanning your desktop \u2026"),
                  QStringLiteral("Found 12 screenshots"),
                  QStringLiteral("Created folder \u201cScreenshots\u201d"),
                  QStringLiteral("Moved the files")};
    s.antwort = QStringLiteral(
        "Done \u2014 moved 12 screenshots into a new \u201cScreenshots\u201d folder on your "
        "desktop.");
    return s;
}

void DemoScene::male(QPainter& p) const {
    const QRectF leinwand(QPointF(), groesse);
    Ebene ganz(p, leinwand);
    QPainter& m = ganz.maler();
    QLinearGradient hinten(0, 0, 0, leinwand.height());
    hinten.setColorAt(0, HexFarbe::farbe(QStringLiteral("#0b1018")));
    hinten.setColorAt(1, HexFarbe::farbe(QStringLiteral("#06090f")));
    m.fillRect(leinwand, hinten);
    m.fillRect(leinwand,
               Verlauf::radial(leinwand.center(), 560,
                               {Farben::mitDeckkraft(DemoTeile::ai(2), 0.1), Farben::klar()}));

    if (const auto stelle = DemoZeitplan::stelle(frame, total, grenzen)) {
        const double o = DemoZeitplan::deckkraft(stelle->lokal);
        // At the very start of a scene the opacity is 0, so only the backdrop shows.
        if (o > 0) {
            // The scene fades as one group, not part by part.
            Ebene szene(m, leinwand);
            QPainter& s = szene.maler();
            const QPointF mitte = leinwand.center();
            const double l = stelle->lokal;
            switch (stelle->szene) {
            case 0:
                DemoIntro::male(s, mitte);
                break;
            case 1:
                DemoDiktat::male(s, mitte, l, gesprochen);
                break;
            case 2:
                DemoAgent::male(s, mitte, l, schritte, antwort);
                break;
            case 3:
                DemoServer::male(s, mitte, l);
                break;
            default:
                DemoEinstellungen::male(s, mitte);
                break;
            }
            szene.setzeAuf(m, QPainter::CompositionMode_SourceOver, o);
        }
    }

    QPainterPath ecken;
    ecken.setFillRule(Qt::WindingFill);
    ecken.addRoundedRect(leinwand, 28, 28);
    // Cut last, so that backdrop and scene lose the same corners.
    ganz.beschneide(ecken);
    ganz.setzeAuf(p);
}
