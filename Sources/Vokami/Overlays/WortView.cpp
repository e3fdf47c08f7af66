/*
 * Measures and draws one word, either through a moving colour gradient or in plain white. male
 * lays the word out in the rectangle that masse reports, first puts a blurred copy behind it where
 * bloomDeckkraft gives more than 0, then draws the sharp glyphs on top. Both passes share the
 * rectangle and the phase, so the glow's colours move along with the glyphs'.
 */
#include "Vokami/Overlays/WortView.h"

#include "Vokami/Malen/Ebene.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/AIFarben.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The colours are laid twice along a line two word widths long, which p shifts to the right. In
// widths from the left edge it runs from -1.5 to 0.5 at p = 0 and from 0 to 2 at p = 0.6.
QLinearGradient sweep(const QList<QColor>& farben, const QRectF& r, double p) {
    QList<QColor> doppelt = farben;
    doppelt.append(farben);
    return Verlauf::linear({r.left() + (2.5 * p - 1.5) * r.width(), r.top() + 0.4 * r.height()},
                           {r.left() + (2.5 * p + 0.5) * r.width(), r.top() + 0.6 * r.height()},
                           doppelt);
}

void schreibe(QPainter& p, const QRectF& r, const QString& text, const QFont& f) {
    p.setFont(f);
    p.drawText(QPointF(r.left(), r.top() + QFontMetricsF(f).ascent()), text);
}

} // namespace

QFont WortView::schrift(double groesse) {
    return Schrift::system(groesse, Schrift::Gewicht::mittel);
}

QSizeF WortView::masse(const QString& text, double groesse) {
    const QFontMetricsF fm(schrift(groesse));
    return {fm.horizontalAdvance(text), fm.height()};
}

double WortView::bloomDeckkraft() const {
    if (!aiAktiv) return 0;
    return stufe == 0 ? 0.4 : stufe == 1 ? 0.16 : 0.0;
}

void WortView::male(QPainter& p, QPointF obenLinks, double deckkraft) const {
    const QFont f = schrift(groesse);
    const QRectF r(obenLinks, masse(text, groesse));
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(p.opacity() * deckkraft);

    if (const double bloom = bloomDeckkraft(); bloom > 0) {
        const double unschaerfe = 10;
        // Room for the blur to fade out before the layer's edge cuts it.
        const double rand = 3 * unschaerfe;
        const double ppp = Ebene::pixelProPunkt(p);
        Ebene ebene(r.adjusted(-rand, -rand, rand, rand), ppp,
                    Ebene::aufloesungFuerUnschaerfe(unschaerfe, ppp));
        QPainter& m = ebene.maler();
        m.setPen(QPen(QBrush(sweep(aiBloomFarben(), r, phase)), 1));
        schreibe(m, r, text, f);
        ebene.weichzeichne(unschaerfe);
        ebene.setzeAuf(p, QPainter::CompositionMode_SourceOver, bloom);
    }

    if (farbig()) {
        const double haupt = stufe == 0 ? 1.0 : stufe == 1 ? 0.8 : 0.55;
        // Multiplied in only after the bloom is composited, so it dims the glyphs alone: stufe 1
        // with deckkraft 0.5 leaves them 0.4 of the caller's opacity.
        p.setOpacity(p.opacity() * haupt);
        p.setPen(QPen(QBrush(sweep(aiFarben(), r, phase)), 1));
    } else {
        p.setPen(QColor::fromRgbF(1, 1, 1, stufe == 0 ? 1.0f : 0.9f));
    }
    schreibe(p, r, text, f);
    p.restore();
}
