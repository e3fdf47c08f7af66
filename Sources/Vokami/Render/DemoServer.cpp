/*
 * Paints the tool-server scene in two passes: texts are built and measured first, then the window
 * is sized from them, centred and filled from top to bottom. One flag, taken from the scene
 * position, switches the status text, the dot colour and the chip row together. The heights summed
 * in the first pass are the same steps the second pass walks with its running y, so a change to
 * one needs the same change in the other.
 */
#include "Vokami/Render/DemoServer.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Render/DemoTeile.h"
#include "Vokami/Render/DemoZeitplan.h"

#include <QPainter>

#include <algorithm>
#include <vector>

using namespace DemoTeile;
using Schrift::Gewicht;

namespace DemoServer {

QRectF male(QPainter& p, QPointF mitte, double l) {
    const bool verbunden = DemoZeitplan::verbunden(l);
    const Kopf kopf(QStringLiteral("puzzlepiece.extension"),
                    QStringLiteral("Settings \u00b7 MCP Servers"));

    const Text zeile(
        QStringLiteral(
            "Plug in any MCP server \u2014 its tools instantly become the agent\u2019s tools."),
        Schrift::system(15), weiss(0.6), {.maxBreite = breite});
    const Text name(QStringLiteral("github"), Schrift::system(15, Gewicht::halbfett), Qt::white);
    const QColor statusFarbe = verbunden ? ai(3) : weiss(0.5);
    const Text status(verbunden ? QStringLiteral("Connected \u00b7 26 tools")
                                : QStringLiteral("Connecting \u2026"),
                      Schrift::system(12, Gewicht::mittel), statusFarbe);
    const Text befehl(QStringLiteral("npx -y @modelcontextprotocol/server-github"),
                      Schrift::mono(13), weiss(0.75));
    // The dot is 8 points across, so it counts as a row item beside the two texts.
    const double nameHoehe = std::max({name.groesse().height(), 8.0, status.groesse().height()});
    const double feldHoehe = befehl.groesse().height() + 18;
    // Padding of 14 above and below and 10 between the name row and the command field, as py steps
    // through them below.
    const double panelHoehe = 14 + nameHoehe + 10 + feldHoehe + 14;

    std::vector<Text> werkzeuge;
    for (const char* w : {"create_issue", "list_prs", "search_code", "\u2026"})
        werkzeuge.emplace_back(QString::fromUtf8(w), Schrift::mono(12), ai(2));
    double reiheHoehe = 0;
    for (const auto& w : werkzeuge)
        reiheHoehe = std::max(reiheHoehe, w.groesse().height() + 8);

    // The chip row counts only once connected, so the window grows at that moment and, being
    // centred, its top moves up by half the growth.
    const double inhaltHoehe =
        zeile.groesse().height() + 16 + panelHoehe + (verbunden ? 16 + reiheHoehe : 0);
    const Fenster fenster{breite, kopf.groesse().height(), inhaltHoehe};
    const QSizeF g = fenster.groesse();
    const QPointF o(mitte.x() - g.width() / 2, mitte.y() - g.height() / 2);
    const auto plaetze = fenster.male(p, o);
    kopf.male(p, plaetze.kopf.topLeft());

    const QRectF& r = plaetze.inhalt;
    double y = r.top();
    zeile.male(p, {r.left(), y});
    y += zeile.groesse().height() + 16;

    const QRectF panel(r.left(), y, r.width(), panelHoehe);
    rundRechteck(p, panel, 12, weiss(0.04), weiss(0.08));
    const double innenL = panel.left() + 14;
    const double innenR = panel.right() - 14;
    double py = panel.top() + 14;
    const double my = py + nameHoehe / 2;
    name.male(p, {innenL, my - name.groesse().height() / 2});
    const double statusX = innenR - status.groesse().width();
    status.male(p, {statusX, my - status.groesse().height() / 2});
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(verbunden ? ai(3) : weiss(0.3));
    // With radius 4 and a gap of 6, the dot spans from 14 to 6 points left of the status text.
    p.drawEllipse(QPointF(statusX - 6 - 4, my), 4, 4);
    p.restore();
    py += nameHoehe + 10;
    const QRectF feld(innenL, py, innenR - innenL, feldHoehe);
    rundRechteck(p, feld, 9, Farben::srgb(0, 0, 0, 0.35));
    befehl.male(p, {feld.left() + 12, feld.top() + 9});
    y += panelHoehe;

    if (verbunden) {
        y += 16;
        p.save();
        // The row takes its full place at once and only its opacity rises: at l = 0.6 it is half
        // of what the painter already had.
        p.setOpacity(p.opacity() * DemoZeitplan::werkzeugDeckkraft(l));
        double x = r.left();
        for (size_t i = 0; i < werkzeuge.size(); ++i) {
            if (i) x += 7;
            // Padding of 9 at each side and 4 above and below; the 8 matches the one added to
            // reiheHoehe.
            const QSizeF cg = werkzeuge[i].groesse() + QSizeF(18, 8);
            const QRectF cr(x, y + (reiheHoehe - cg.height()) / 2, cg.width(), cg.height());
            kapsel(p, cr, Farben::mitDeckkraft(ai(2), 0.1));
            werkzeuge[i].male(p, cr.topLeft() + QPointF(9, 4));
            x += cg.width();
        }
        p.restore();
    }
    return QRectF(o, g);
}

} // namespace DemoServer
