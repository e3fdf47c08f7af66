/*
 * Paints a fixed table of icons as a centred grid of tiles. male works out the grid from the
 * table's length and the cell measures, then hands each cell to maleKachel, which asks the icon
 * for its path in a square, strokes it over its own glow and sets the caption below. maleKachel
 * leaves pen, brush and font changed; the save and restore in male cover the whole run.
 */
#include "Vokami/Render/ErfolgIconBogen.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Schrift.h"
#include "VokamiCore/Icons/IconBuch.h"
#include "VokamiCore/Icons/IconFeder.h"
#include "VokamiCore/Icons/IconFlamme.h"
#include "VokamiCore/Icons/IconFunkeVier.h"
#include "VokamiCore/Icons/IconGlobus.h"
#include "VokamiCore/Icons/IconKalender.h"
#include "VokamiCore/Icons/IconMond.h"
#include "VokamiCore/Icons/IconPokal.h"
#include "VokamiCore/Icons/IconRakete.h"
#include "VokamiCore/Icons/IconRueckpfeil.h"
#include "VokamiCore/Icons/IconSanduhr.h"
#include "VokamiCore/Icons/IconSprechblase.h"
#include "VokamiCore/Icons/IconStapel.h"
#include "VokamiCore/Icons/IconStoppuhr.h"
#include "VokamiCore/Icons/IconWelle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>

namespace ErfolgIconBogen {

namespace {

using Form = QPainterPath (*)(const QRectF&);

struct Kachel {
    // Gets the square meant for the icon and returns the path to stroke.
    Form form;
    const char* beschriftung; // UTF-8, shown as written in every language
};

// Row by row, five to a row.
constexpr Kachel kacheln[] = {
    {&IconSprechblase::path, "Wörter"}, {&IconSanduhr::path, "Zeit"},
    {&IconFlamme::path, "Streak"},      {&IconWelle::path, "Diktate"},
    {&IconFeder::path, "Feder"},        {&IconBuch::path, "Buch"},
    {&IconStapel::path, "Stapel"},      {&IconStoppuhr::path, "Stoppuhr"},
    {&IconRakete::path, "Rakete"},      {&IconKalender::path, "Kalender"},
    {&IconPokal::path, "Pokal"},        {&IconMond::path, "Mond"},
    {&IconGlobus::path, "Globus"},      {&IconRueckpfeil::path, "Rückgängig"},
    {&IconFunkeVier::path, "Funke"},
};

constexpr int spalten = 5;
// Five columns of 86 and four gaps of 8 make 462, which leaves 14 at each side of the 490 canvas.
constexpr double spaltenBreite = 86;
constexpr double spaltenAbstand = 8;
// Three rows of 72 and two gaps of 12 make 240, which leaves 25 above and below on the 290 canvas.
constexpr double zeilenHoehe = 72;
constexpr double zeilenAbstand = 12;
constexpr double icon = 40;
constexpr double iconAbstand = 6;

void maleKachel(QPainter& p, const Kachel& k, const QRectF& zelle, const QColor& akzent) {
    const QFont schrift = Schrift::system(9);
    const double textHoehe = QFontMetricsF(schrift).height();
    // Icon and caption as one block, centred in the cell.
    const double oben = zelle.top() + (zelle.height() - (icon + iconAbstand + textHoehe)) / 2;
    const QRectF feld(zelle.center().x() - icon / 2, oben, icon, icon);
    const QPainterPath pfad = k.form(feld);
    QPen stift(akzent, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    stift.setMiterLimit(10);
    // The glow is cast from the stroke's own outline; from the bare path it would take the shape
    // of the filled icon.
    Schatten::male(p, QPainterPathStroker(stift).createStroke(pfad),
                   Farben::mitDeckkraft(akzent, 0.55), 6);
    p.setPen(stift);
    // A brush left on the painter would fill the icon.
    p.setBrush(Qt::NoBrush);
    p.drawPath(pfad);

    p.setFont(schrift);
    p.setPen(Farben::srgb(1, 1, 1, 0.6));
    // The caption may use the full cell width of 86, not just the 40 of the icon.
    p.drawText(QRectF(zelle.left(), feld.bottom() + iconAbstand, zelle.width(), textHoehe),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
               QString::fromUtf8(k.beschriftung));
}

} // namespace

QColor hintergrund() {
    return Farben::srgb(0.05, 0.07, 0.10);
}

void male(QPainter& p, const QColor& akzent) {
    constexpr int anzahl = int(std::size(kacheln));
    // Rounds up so that a partly filled row still counts: 15 tiles give 3 rows, 16 would give 4.
    constexpr int zeilen = (anzahl + spalten - 1) / spalten;
    constexpr double breite = spalten * spaltenBreite + (spalten - 1) * spaltenAbstand;
    constexpr double hoehe = zeilen * zeilenHoehe + (zeilen - 1) * zeilenAbstand;
    // The grid is centred; where it is wider than the padding allows, the overhang falls
    // into the side padding, never off the canvas.
    const QPointF ursprung((groesse.width() - breite) / 2, (groesse.height() - hoehe) / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < anzahl; ++i) {
        // Tile 7 lands in column 2 of row 1, both counted from 0: x = 14 + 2 × 94 = 202, y = 25 +
        // 84 = 109.
        const QRectF zelle(ursprung.x() + (i % spalten) * (spaltenBreite + spaltenAbstand),
                           ursprung.y() + (i / spalten) * (zeilenHoehe + zeilenAbstand),
                           spaltenBreite, zeilenHoehe);
        maleKachel(p, kacheln[i], zelle, akzent);
    }
    p.restore();
}

} // namespace ErfolgIconBogen
