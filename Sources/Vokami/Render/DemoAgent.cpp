/*
 * Paints one frame of a mock agent window for a given local time. The timing functions turn that
 * time into a count of steps, the answer text to show and a flag for the orb; nothing is kept
 * between calls. Everything is measured first, because the window is centred by its total size,
 * and only then are frame, header and content painted from top to bottom. The painting half
 * repeats the spacings of the measuring half, so a changed gap has to be changed in both.
 */
#include "Vokami/Render/DemoAgent.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Render/DemoTeile.h"
#include "Vokami/Render/DemoZeitplan.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <vector>

using namespace DemoTeile;
using Schrift::Gewicht;

namespace DemoAgent {

namespace {

// A label with its capsule padding. The 16 by 6 is split evenly when painted: the text starts 8 to
// the right of and 3 below the chip's corner.
struct Chip {
    Text text;
    QSizeF groesse() const { return text.groesse() + QSizeF(16, 6); }
};

} // namespace

QRectF male(QPainter& p, QPointF mitte, double l, const QStringList& schritte,
            const QString& antwort) {
    const qsizetype gezeigt = DemoZeitplan::gezeigteSchritte(l, schritte.size());
    const QString getippt = DemoZeitplan::getippt(antwort, l);
    const bool glueht = DemoZeitplan::glueht(l);

    // Header: the orb and "Agent".
    const Text kopfText(QStringLiteral("Agent"), Schrift::system(17, Gewicht::halbfett),
                        weiss(0.85));
    const double kopfHoehe = std::max(orbKante, kopfText.groesse().height());

    // Server row.
    const Text mcp(QStringLiteral("MCP"), Schrift::system(11, Gewicht::fett), ai(3));
    std::vector<Chip> chips;
    for (const char* name : {"GitHub", "Notion", "Postgres"})
        chips.push_back(
            {Text(QString::fromUtf8(name), Schrift::system(11, Gewicht::mittel), weiss(0.6))});
    const double sk11 = symbolKante(11);
    double serverHoehe = std::max(sk11, mcp.groesse().height());
    for (const auto& c : chips)
        serverHoehe = std::max(serverHoehe, c.groesse().height());

    // Request bubble.
    const Text bitte(QStringLiteral("Tidy up my desktop"), Schrift::system(18), Qt::white);
    const QSizeF blase = bitte.groesse() + QSizeF(32, 22);

    // Steps.
    std::vector<Text> zeilen;
    // Only the steps reached so far are laid out, so the content height follows their number. The
    // index relies on the count not exceeding schritte.size().
    for (qsizetype i = 0; i < gezeigt; ++i)
        zeilen.emplace_back(schritte[i], Schrift::system(15), weiss(0.55));
    const double sk14 = symbolKante(14);
    double listeHoehe = 0;
    // The gap of 9 goes between rows only: three rows add two gaps, 18 in all.
    for (size_t i = 0; i < zeilen.size(); ++i)
        listeHoehe += (i ? 9 : 0) + std::max(sk14, zeilen[i].groesse().height());

    // Answer: the bubble hugs its text and wraps at 540 points with its padding.
    std::optional<Text> antwortText;
    // Without typed text the bubble is left out altogether instead of being drawn empty. Its side
    // padding of 32 comes off the limit, so the text itself wraps at 508.
    if (!getippt.isEmpty())
        antwortText.emplace(getippt, Schrift::system(18, Gewicht::mittel), Qt::white,
                            TextBlock::Optionen{.maxBreite = 540 - 32});
    const QSizeF antwortBlase =
        antwortText ? antwortText->groesse() + QSizeF(32, 24) : QSizeF(0, 0);

    // Has to equal the sum of the steps y takes below. Both gaps of 14 stay even without steps and
    // answer, which leaves 28 under the request.
    const double inhaltHoehe = serverHoehe + 16 + blase.height() + 14 + listeHoehe + 14 +
                               (antwortText ? antwortBlase.height() : 0);
    const Fenster fenster{breite, kopfHoehe, inhaltHoehe};
    const QSizeF g = fenster.groesse();
    const QPointF o(mitte.x() - g.width() / 2, mitte.y() - g.height() / 2);
    const auto plaetze = fenster.male(p, o);

    const QRectF& k = plaetze.kopf;
    // The orb and the symbols are placed by their centre, texts by their top left corner, hence
    // the half heights subtracted for texts.
    orb(p, {k.left() + orbKante / 2, k.center().y()}, glueht);
    kopfText.male(p, {k.left() + orbKante + 9, k.center().y() - kopfText.groesse().height() / 2});

    const QRectF& r = plaetze.inhalt;
    double y = r.top();
    double my = y + serverHoehe / 2;
    double x = r.left();
    symbol(p, QStringLiteral("plugs.connected"), {x + sk11 / 2, my}, 11, ai(3));
    x += sk11 + 7;
    mcp.male(p, {x, my - mcp.groesse().height() / 2});
    x += mcp.groesse().width();
    for (const auto& c : chips) {
        // Added before each chip, so it also separates the first one from the MCP label.
        x += 7;
        const QRectF cr(x, my - c.groesse().height() / 2, c.groesse().width(),
                        c.groesse().height());
        kapsel(p, cr, weiss(0.06));
        c.text.male(p, cr.topLeft() + QPointF(8, 3));
        x += cr.width();
    }
    y += serverHoehe + 16;

    // The request sits against the right edge, while the answer further down starts at the left
    // one.
    const QRectF br(r.right() - blase.width(), y, blase.width(), blase.height());
    QLinearGradient verlauf(br.topLeft(), br.bottomRight());
    verlauf.setColorAt(0, ai(2));
    verlauf.setColorAt(1, ai(1));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(verlauf);
    p.drawRoundedRect(br, 16, 16);
    p.restore();
    bitte.male(p, br.topLeft() + QPointF(16, 11));
    y += blase.height() + 14;

    for (size_t i = 0; i < zeilen.size(); ++i) {
        if (i) y += 9;
        const double h = std::max(sk14, zeilen[i].groesse().height());
        symbol(p, QStringLiteral("checkmark.circle.fill"), {r.left() + sk14 / 2, y + h / 2}, 14,
               ai(3));
        zeilen[i].male(p, {r.left() + sk14 + 9, y + (h - zeilen[i].groesse().height()) / 2});
        y += h;
    }
    y += 14;

    if (antwortText) {
        const QRectF ar(r.left(), y, antwortBlase.width(), antwortBlase.height());
        rundRechteck(p, ar, 16, weiss(0.06));
        antwortText->male(p, ar.topLeft() + QPointF(16, 12));
    }
    return QRectF(o, g);
}

} // namespace DemoAgent
