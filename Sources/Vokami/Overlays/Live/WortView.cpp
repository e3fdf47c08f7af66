#include "Vokami/Overlays/Live/WortView.h"

#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/Live/AIFarben.h"
#include "Vokami/Overlays/Live/WortSatz.h"

#include <QPainter>

namespace {

QLinearGradient sweep(const QList<QColor>& farben, const QRectF& r, double p) {
    QList<QColor> doppelt = farben;
    doppelt.append(farben);
    return Verlauf::linear({r.left() + (2.5 * p - 1.5) * r.width(), r.top() + 0.4 * r.height()},
                           {r.left() + (2.5 * p + 0.5) * r.width(), r.top() + 0.6 * r.height()},
                           doppelt);
}

} // namespace

QFont WortView::schrift(double groesse) {
    return WortSatz::schrift(groesse);
}

QSizeF WortView::masse(const QString& text, double groesse) {
    return WortSatz::von(text, groesse).masse;
}

double WortView::bloomDeckkraft() const {
    if (!aiAktiv) return 0;
    return stufe == 0 ? 0.4 : stufe == 1 ? 0.16 : 0.0;
}

void WortView::male(QPainter& p, QPointF obenLinks, double deckkraft, const QRectF& schnitt) const {
    const WortSatz satz = WortSatz::von(text, groesse);
    const QRectF r(obenLinks, satz.masse);
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(p.opacity() * deckkraft);

    if (const double bloom = bloomDeckkraft(); bloom > 0) {
        const double unschaerfe = 10;
        const double rand = 3 * unschaerfe;
        Ebene ebene(p, r.adjusted(-rand, -rand, rand, rand),
                    Ebene::aufloesungFuerUnschaerfe(p, unschaerfe));
        QPainter& m = ebene.maler();
        m.setPen(Qt::white);
        satz.male(m, r.topLeft());
        ebene.weichzeichne(unschaerfe);
        // Under the blur the sweep's slight tilt is invisible: colour along x only.
        const QLinearGradient v = sweep(aiBloomFarben(), r, phase);
        ebene.faerbe(v.start().x(), v.finalStop().x(), v.stops());
        ebene.setzeAuf(p, QPainter::CompositionMode_SourceOver, bloom);
    }

    if (!schnitt.isNull()) p.setClipRect(schnitt, Qt::IntersectClip);
    if (farbig()) {
        const double haupt = stufe == 0 ? 1.0 : stufe == 1 ? 0.8 : 0.55;
        // Drawn white in a layer of its own, then coloured there by the sweep in one fill:
        // text in a gradient pen makes Qt cut each glyph into coverage spans, hand them to
        // its thread pool and set up the gradient again for every glyph run.
        const QRectF grenze = satz.grenze.translated(r.topLeft()).adjusted(-1, -1, 1, 1);
        Ebene wort(p, grenze);
        QPainter& m = wort.maler();
        m.setRenderHint(QPainter::TextAntialiasing);
        m.setPen(Qt::white);
        satz.male(m, r.topLeft());
        m.setCompositionMode(QPainter::CompositionMode_SourceIn);
        m.fillRect(grenze.adjusted(-2, -2, 2, 2), QBrush(sweep(aiFarben(), r, phase)));
        wort.setzeAuf(p, QPainter::CompositionMode_SourceOver, haupt);
    } else {
        p.setPen(QColor::fromRgbF(1, 1, 1, stufe == 0 ? 1.0f : 0.9f));
        satz.male(p, r.topLeft());
    }
    p.restore();
}
