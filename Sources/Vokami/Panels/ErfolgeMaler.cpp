/*
 * Turns one ErfolgeBild into a painted achievements card. Every frame starts with layout, which
 * derives all rectangles from the picture's still flag and scroll offset; header, strip and tiles
 * are then drawn into them. While the card enters, header and tiles come from two kept images and
 * only the strip is drawn live between them; otherwise all three are drawn directly.
 */
#include "Vokami/Panels/ErfolgeMaler.h"

#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Panels/ErfolgIcon.h"
#include "Vokami/Panels/PanelGlasKarte.h"
#include "Vokami/Panels/PanelKarte.h"
#include "Vokami/Panels/StatistikKarte.h"
#include "VokamiCore/Icons/ErfolgIcons.h"
#include "VokamiCore/Statistik/Erfolge.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace ErfolgeMaler {

namespace {

constexpr double abstand = 11;

} // namespace

QSize karte(bool still) {
    if (!still) return {460, 600};
    // The still card is tall enough for every row of tiles.
    const int zeilen = int((Erfolge::katalog().size() + 2) / 3);
    // The 28 is 14 points above the first row and 14 below the last, as in layout, which repeats
    // this sum and must change with it. Seven tiles make (7 + 2) / 3 = 3 rows, so 28 + 3 * 104 + 2
    // * 11 = 362.
    const double inhalt = 28 + zeilen * ErfolgKachel::hoehe + (zeilen - 1) * abstand;
    return {460, int(std::ceil(PanelKarte::kopfHoehe + 1 + StatistikKarte::hoehe + inhalt))};
}

QSize fenster(bool still) {
    // 50 points on each side, matching the card's origin at (50, 50) in layout.
    return karte(still) + QSize(100, 100);
}

int erreichteAnzahl(const ErfolgKachel::Stand& s) {
    const auto& k = Erfolge::katalog();
    return int(std::count_if(k.begin(), k.end(),
                             [&](const Erfolg& e) { return ErfolgKachel::erreicht(e, s); }));
}

// The view takes its hit areas and its repaint region from this same layout, so a change here
// moves both along with the drawing.
Layout layout(const ErfolgeBild& b) {
    Layout l;
    l.karte = QRectF(QPointF(50, 50), QSizeF(karte(b.still)));
    l.kopf = PanelKarte::kopf(l.karte);
    l.schliessen = PanelKarte::schliessen(l.kopf, b.still);
    l.statistik =
        QRectF(l.karte.left(), l.kopf.bottom() + 1, l.karte.width(), StatistikKarte::hoehe);
    l.raster = QRectF(l.karte.left(), l.statistik.bottom(), l.karte.width(),
                      l.karte.bottom() - l.statistik.bottom());
    // 16 points are kept free at either side: (460 - 32 - 22) / 3 is about 135.3 per tile.
    const double breite = (l.raster.width() - 32 - 2 * abstand) / 3;
    const int anzahl = int(Erfolge::katalog().size());
    for (int i = 0; i < anzahl; ++i) {
        // Filled row by row: index 7 lands in row 2, column 1, both counted from 0.
        const int zeile = i / 3, spalte = i % 3;
        l.kacheln.append(
            QRectF(l.raster.left() + 16 + spalte * (breite + abstand),
                   l.raster.top() + 14 + zeile * (ErfolgKachel::hoehe + abstand) - b.scroll, breite,
                   ErfolgKachel::hoehe));
    }
    const int zeilen = (anzahl + 2) / 3;
    const double inhalt = 28 + zeilen * ErfolgKachel::hoehe + (zeilen - 1) * abstand;
    // Zero when all rows fit. The offset in b.scroll is used as given and not clamped to this.
    l.maxScroll = b.still ? 0 : std::max(0.0, inhalt - l.raster.height());
    return l;
}

namespace {

// Header: trophy, title, count, close.
void maleKopf(QPainter& p, const ErfolgeBild& b, const Layout& l) {
    const QRectF pokal(l.kopf.left() + 18, l.kopf.center().y() - 10, 20, 20);
    {
        // The shadow gets the outline of the stroked line, not the filled shape, so the glow
        // follows the drawn trophy. The pen width has to match the 1.9 passed to the icon below.
        QPen stift(Qt::black, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        Schatten::male(p,
                       QPainterPathStroker(stift).createStroke(
                           ErfolgIcons::form(QStringLiteral("pokal"))(pokal)),
                       Farben::mitDeckkraft(ErfolgKachel::gold(), 0.7), 6);
        ErfolgIcon::male(p, QStringLiteral("pokal"), pokal, ErfolgKachel::gold(), 1.9);
    }
    const QFont titelSchrift = Schrift::system(15, Schrift::Gewicht::halbfett);
    const QString titel = Texte::text(QStringLiteral("erfolge.titel"));
    const double titelX = pokal.right() + 9;
    const double titelB = QFontMetricsF(titelSchrift).horizontalAdvance(titel);
    p.setFont(titelSchrift);
    p.setPen(Qt::white);
    p.drawText(QRectF(titelX, l.kopf.top(), titelB + 2, l.kopf.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, titel);
    const QFont zahlSchrift = Schrift::system(11, Schrift::Gewicht::halbfett);
    const QString anzahl =
        QStringLiteral("%1/%2").arg(erreichteAnzahl(b.stand)).arg(Erfolge::katalog().size());
    const QFontMetricsF zm(zahlSchrift);
    // Placed by the measured title width, so it moves along when the title's text changes. The
    // text gets 8 points at each side and 2 above and below.
    const QRectF kapsel(titelX + titelB + 9, l.kopf.center().y() - (zm.height() + 4) / 2,
                        zm.horizontalAdvance(anzahl) + 16, zm.height() + 4);
    QPainterPath kapselForm;
    kapselForm.addRoundedRect(kapsel, kapsel.height() / 2, kapsel.height() / 2);
    p.fillPath(kapselForm, Farben::mitDeckkraft(ErfolgKachel::gold(), 0.12));
    p.setFont(zahlSchrift);
    p.setPen(Farben::mitDeckkraft(ErfolgKachel::gold(), 0.85));
    p.drawText(kapsel, Qt::AlignCenter | Qt::TextSingleLine, anzahl);
    PanelKarte::maleKopfRand(p, l.karte, l.kopf, l.schliessen, b.hoverSchliessen);
}

void maleStatistik(QPainter& p, const ErfolgeBild& b, const Layout& l) {
    StatistikKarte::male(p, l.statistik, b.werte, b.akzent, b.statistikAn, b.statistikAtem);
}

void maleKacheln(QPainter& p, const ErfolgeBild& b, const Layout& l) {
    p.save();
    // Intersecting keeps a clip the caller has already set, such as the card's rounded form in
    // halteFest; replacing it would let tiles paint over the corners.
    p.setClipRect(l.raster, Qt::IntersectClip);
    const auto& katalog = Erfolge::katalog();
    for (int i = 0; i < katalog.size(); ++i) {
        const QRectF& r = l.kacheln[i];
        // Tiles scrolled fully out of the grid are skipped; their index still matches the
        // catalogue because layout makes one rectangle per entry.
        if (r.bottom() < l.raster.top() || r.top() > l.raster.bottom()) continue;
        if (!b.bereich.isNull() && !b.bereich.intersects(r)) continue;
        ErfolgKachel::male(p, r, katalog[i], b.stand, b.akzent, b.still ? 0.0 : b.puls);
    }
    p.restore();
}

// Whether two cards at rest look alike: the time and the strip do not count.
bool gleicheRuhe(const ErfolgeBild& a, const ErfolgeBild& b) {
    // The scroll offset counts because the upper image holds the tiles at their scrolled places,
    // and stand because both the header's count and the tiles depend on it.
    return a.stand == b.stand && a.akzent == b.akzent && a.still == b.still &&
           a.solide == b.solide && a.scroll == b.scroll && a.hoverSchliessen == b.hoverSchliessen;
}

// The card at rest into the two images, in device pixels of the window.
void halteFest(const QPainter& p, const ErfolgeBild& b, const Layout& l, Eingangsbilder& bilder) {
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize pixel = (QSizeF(fenster(b.still)) * dpr).toSize();
    ErfolgeBild ruhe = b;
    ruhe.eingang = 1;
    // The images serve later frames too, so they must hold every visible tile, whatever part this
    // paint renews.
    ruhe.bereich = QRectF();
    for (QImage* bild : {&bilder.unten, &bilder.oben}) {
        *bild = QImage(pixel, QImage::Format_ARGB32_Premultiplied);
        // Lets the painters below work in window points: at a ratio of 1.5 the 560 × 700 window
        // gets 840 × 1050 pixels.
        bild->setDevicePixelRatio(dpr);
        bild->fill(Qt::transparent);
    }
    {
        QPainter m(&bilder.unten);
        // Declared after the painter, so it is destroyed before the painter ends.
        const PanelKarte::Buehne buehne(m, l.karte, 1.0, b.solide);
        maleKopf(m, ruhe, l);
    }
    {
        QPainter m(&bilder.oben);
        m.setRenderHint(QPainter::Antialiasing);
        m.setClipPath(PanelGlasKarte::form(l.karte));
        maleKacheln(m, ruhe, l);
    }
    bilder.ruhe = b;
    ++bilder.erneuerungen;
}

} // namespace

void male(QPainter& p, const ErfolgeBild& b, Eingangsbilder* eingang) {
    const Layout l = layout(b);
    if (eingang && !b.still) {
        // Also taken on the first entering frame, when no image exists yet.
        if (eingang->unten.isNull() || !gleicheRuhe(eingang->ruhe, b)) halteFest(p, b, l, *eingang);
        // The card at rest moved and faded as one; the strip, which springs in on its own,
        // between its two layers.
        const QRectF alles(QPointF(0, 0), QSizeF(fenster(b.still)));
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        PanelKarte::stelleEingang(p, l.karte, b.eingang);
        p.drawImage(alles, eingang->unten);
        // The inner save confines the clip to the strip; the outer one ends the entrance's
        // transform before the hint is drawn.
        p.save();
        p.setClipPath(PanelGlasKarte::form(l.karte));
        maleStatistik(p, b, l);
        p.restore();
        p.drawImage(alles, eingang->oben);
        p.restore();
    } else {
        // A still picture is drawn in its final place and solid, whatever the entrance value says.
        const PanelKarte::Buehne buehne(p, l.karte, b.still ? 1.0 : b.eingang, b.solide || b.still,
                                        b.bereich);
        maleKopf(p, b, l);
        maleStatistik(p, b, l);
        maleKacheln(p, b, l);
    }
    // Drawn last, after either branch has left its block, so it lies over the card.
    PanelKarte::maleSchliessenHinweis(p, l.schliessen, b.hoverSchliessen, QSizeF(fenster(b.still)));
}

} // namespace ErfolgeMaler
