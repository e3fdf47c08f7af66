/*
 * Paints a mock settings window with two columns: a sidebar of icon rows and a list of
 * capabilities with switches. Texts are built and measured first, the taller column sets the
 * content height, and the window is then centred on the given point. Painting goes through the
 * same row measurements again, so both passes agree as long as the spacings match. The content
 * comes from the constant tables, and no state changes between calls.
 */
#include "Vokami/Render/DemoEinstellungen.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Render/DemoTeile.h"

#include <QPainter>

#include <algorithm>
#include <vector>

using namespace DemoTeile;
using Schrift::Gewicht;

namespace DemoEinstellungen {

namespace {

struct Eintrag {
    const char* symbol;
    const char* titel;
};
// The row texts are built in this order and share its index, which is also how painting finds the
// symbol for a row.
constexpr Eintrag seitenleiste[] = {
    {"keyboard", "Recording"},         {"mic", "Dictation"},
    {"bolt.circle", "Agent"},          {"puzzlepiece.extension", "MCP servers"},
    {"waveform.circle", "Appearance"}, {"slider.horizontal.3", "General"},
};
// Highlighted by position, not by label.
constexpr int gewaehlt = 2;

struct Faehigkeit {
    const char* titel;
    bool an;
};
// Painting looks up the switch state here by the index of the row text, so both have to stay in
// the same order.
constexpr Faehigkeit faehigkeiten[] = {
    {"Files & folders", true},
    {"Calendar & reminders", true},
    {"Control apps", true},
    {"Shell (full power)", false},
};

// With a window width of 720, the sidebar and the gap of 22 leave 720 - 190 - 22 = 508 for the
// capabilities.
constexpr double leisteBreite = 190;
constexpr double spalte = 22;

} // namespace

QRectF male(QPainter& p, QPointF mitte) {
    const Kopf kopf(QStringLiteral("gearshape"), QStringLiteral("Settings"));

    std::vector<Text> zeilen;
    // The weight is chosen before measuring because it changes the text width, and the highlight
    // is sized from that width.
    for (int i = 0; i < int(std::size(seitenleiste)); ++i)
        zeilen.emplace_back(
            QString::fromUtf8(seitenleiste[i].titel),
            Schrift::system(14, i == gewaehlt ? Gewicht::halbfett : Gewicht::normal),
            i == gewaehlt ? QColor(Qt::white) : weiss(0.5));
    const double sk = symbolKante(13);
    const auto zeileGroesse = [&](const Text& t) {
        // A fixed slot of 18 for the icon, 9 to the label and 10 of padding at either end, so
        // labels line up however wide their symbols are. A label of width 60 gives a row of 107.
        return QSizeF(18 + 9 + t.groesse().width() + 20, std::max(sk, t.groesse().height()) + 14);
    };
    double leisteHoehe = 0;
    for (size_t i = 0; i < zeilen.size(); ++i)
        leisteHoehe += (i ? 4 : 0) + zeileGroesse(zeilen[i]).height();

    const double faehigBreite = breite - leisteBreite - spalte;
    const Text titel(QStringLiteral("Agent capabilities"), Schrift::system(17, Gewicht::halbfett),
                     Qt::white);
    const Text unter(
        QStringLiteral("Everything opt-in. The agent asks before it changes anything."),
        Schrift::system(13), weiss(0.5), {.maxBreite = faehigBreite});
    std::vector<Text> faehig;
    for (const auto& f : faehigkeiten)
        faehig.emplace_back(QString::fromUtf8(f.titel), Schrift::system(14), weiss(0.85));
    const auto faehigHoehe = [&](const Text& t) {
        // The row is as tall as the larger of label and switch, so neither sticks out; both are
        // centred in it later.
        return std::max(t.groesse().height(), schalterGroesse.height()) + 6;
    };
    double spalteHoehe = titel.groesse().height() + 12 + unter.groesse().height();
    // The 12 precedes every capability, including the first, where it sets the list apart from the
    // subtitle.
    for (const auto& t : faehig)
        spalteHoehe += 12 + faehigHoehe(t);

    const Fenster fenster{breite, kopf.groesse().height(), std::max(leisteHoehe, spalteHoehe)};
    const QSizeF g = fenster.groesse();
    const QPointF o(mitte.x() - g.width() / 2, mitte.y() - g.height() / 2);
    const auto plaetze = fenster.male(p, o);
    kopf.male(p, plaetze.kopf.topLeft());
    const QRectF& r = plaetze.inhalt;

    // Sidebar: each row hugs its icon and label, the stack centred in its column.
    double leisteInhalt = 0;
    for (const auto& z : zeilen)
        leisteInhalt = std::max(leisteInhalt, zeileGroesse(z).width());
    // The widest row is centred in the column and the others share its left edge. With a widest
    // row of 150, the stack starts (190 - 150) / 2 = 20 from the left.
    const double stapelL = r.left() + (leisteBreite - leisteInhalt) / 2;
    double y = r.top();
    for (size_t i = 0; i < zeilen.size(); ++i) {
        if (i) y += 4;
        const QSizeF zg = zeileGroesse(zeilen[i]);
        const QRectF zr(stapelL, y, zg.width(), zg.height());
        const bool an = int(i) == gewaehlt;
        if (an) rundRechteck(p, zr, 8, Farben::mitDeckkraft(ai(2), 0.16));
        const double my = zr.center().y();
        // 10 of padding plus half of the 18 slot gives the icon's centre; the label starts after
        // the whole slot and the gap, at 37.
        symbol(p, QString::fromUtf8(seitenleiste[i].symbol), {zr.left() + 10 + 9, my}, 13,
               an ? QColor(Qt::white) : weiss(0.5));
        zeilen[i].male(p, {zr.left() + 10 + 18 + 9, my - zeilen[i].groesse().height() / 2});
        y += zg.height();
    }

    const double x = r.left() + leisteBreite + spalte;
    y = r.top();
    titel.male(p, {x, y});
    y += titel.groesse().height() + 12;
    unter.male(p, {x, y});
    y += unter.groesse().height();
    for (size_t i = 0; i < faehig.size(); ++i) {
        y += 12;
        const double h = faehigHoehe(faehig[i]);
        faehig[i].male(p, {x, y + (h - faehig[i].groesse().height()) / 2});
        // Set against the right end of the column, so the switches line up whatever the length of
        // the labels.
        schalter(
            p, {x + faehigBreite - schalterGroesse.width(), y + (h - schalterGroesse.height()) / 2},
            faehigkeiten[i].an);
        y += h;
    }
    return QRectF(o, g);
}

} // namespace DemoEinstellungen
