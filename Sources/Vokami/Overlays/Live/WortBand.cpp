#include "Vokami/Overlays/Live/WortBand.h"

#include "Vokami/Malen/Ebene.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Overlays/Live/WortSatz.h"
#include "Vokami/Overlays/Live/WortView.h"

#include <QPainter>

#include <cmath>

double WortBand::hoehe(double groesse) {
    return std::ceil(WortSatz::von(QString(), groesse).masse.height());
}

QList<double> WortBand::positionen(const QList<QString>& texte, double breite, double groesse) {
    QList<double> x;
    double gesamt = 0;
    for (qsizetype i = 0; i < texte.size(); ++i)
        gesamt += WortView::masse(texte[i], groesse).width() + (i > 0 ? abstand : 0);
    double links = breite - gesamt;
    for (const QString& t : texte) {
        x.append(links);
        links += WortView::masse(t, groesse).width() + abstand;
    }
    return x;
}

double WortBand::phase(double zeit) {
    return std::fmod(zeit, 2.6) / 2.6;
}

void WortBand::male(QPainter& p, QPointF obenLinks) const {
    const QRectF band(obenLinks, QSizeF(breite, hoehe(groesse)));
    Ebene ebene(p, band);
    QPainter& m = ebene.maler();
    m.setRenderHint(QPainter::TextAntialiasing);
    if (leer) {
        const WortSatz ellipse = WortSatz::von(QStringLiteral("\u2026"), groesse);
        m.setPen(QColor::fromRgbF(1, 1, 1, 0.5f));
        ellipse.male(m, QPointF(band.right() - ellipse.masse.width(), band.top()));
    }
    const double ph = phase(zeit);
    for (const WortBandEintrag& e : eintraege) {
        const double t = e.eintritt;
        const double deckkraft = std::clamp(t * t, 0.0, 1.0) * std::clamp(e.deckkraft, 0.0, 1.0);
        if (deckkraft <= 0) continue;
        const QSizeF masse = WortView::masse(e.text, groesse);
        const QPointF ort(band.left() + e.x, band.top());
        m.save();
        // Entry: slightly enlarged and low, anchored at the bottom centre, settling in.
        const QPointF anker(ort.x() + masse.width() / 2, ort.y() + masse.height());
        const double skala = 1.18 - 0.18 * t;
        m.translate(anker + QPointF(0, 3 * (1 - t)));
        m.scale(skala, skala);
        m.translate(-anker);
        const WortView neu{e.text, e.stufe, ph, aiAktiv, groesse};
        if (e.textMisch < 1 && !e.alterText.isEmpty()) {
            const WortView alt{e.alterText, e.stufe, ph, aiAktiv, groesse};
            alt.male(m, ort, deckkraft * (1 - e.textMisch));
            neu.male(m, ort, deckkraft * e.textMisch);
        } else {
            neu.male(m, ort, deckkraft);
        }
        m.restore();
    }
    ebene.maskiere(Qt::Horizontal, band.left(), band.right(),
                   {{0, QColor(255, 255, 255, 0)}, {0.14, Qt::white}, {1, Qt::white}});
    ebene.setzeAuf(p);
}
