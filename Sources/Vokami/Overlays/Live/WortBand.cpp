#include "Vokami/Overlays/Live/WortBand.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Overlays/Live/WortSatz.h"
#include "Vokami/Overlays/Live/WortView.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

double WortBand::hoehe(double groesse) {
    return std::ceil(WortSatz::von(QString(), groesse).masse.height());
}

QString WortBand::sichtbar(const QString& text, double breite, double groesse) {
    // Two characters per em of width are more than the band holds of ordinary text; the
    // end is measured and taken longer only while it is still narrower than the band.
    // Characters without width (marks, joiners) end the search at a bound.
    qsizetype n = qsizetype(std::ceil(2 * breite / std::max(groesse, 1.0))) + 8;
    const qsizetype hoechstens = 64 * n;
    const QFontMetricsF fm(WortView::schrift(groesse));
    while (text.size() > n) {
        qsizetype von = text.size() - n;
        if (text[von].isLowSurrogate() && text[von - 1].isHighSurrogate()) --von;
        const QString ende = text.sliced(von);
        if (n >= hoechstens || fm.horizontalAdvance(ende) >= breite) return ende;
        n *= 2;
    }
    return text;
}

QList<double> WortBand::positionen(const QList<QString>& texte, double breite, double groesse) {
    QList<double> x;
    QList<double> breiten;
    double gesamt = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        breiten.append(WortView::masse(sichtbar(texte[i], breite, groesse), groesse).width());
        gesamt += breiten.back() + (i > 0 ? abstand : 0);
    }
    double links = breite - gesamt;
    for (const double b : std::as_const(breiten)) {
        x.append(links);
        links += b + abstand;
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
        const QString text = sichtbar(e.text, breite, groesse);
        const QSizeF masse = WortView::masse(text, groesse);
        const QPointF ort(band.left() + e.x, band.top());
        m.save();
        // Entry: slightly enlarged and low, anchored at the bottom centre, settling in.
        const QPointF anker(ort.x() + masse.width() / 2, ort.y() + masse.height());
        const double skala = 1.18 - 0.18 * t;
        m.translate(anker + QPointF(0, 3 * (1 - t)));
        m.scale(skala, skala);
        m.translate(-anker);
        const WortView neu{text, e.stufe, ph, aiAktiv, groesse};
        if (e.textMisch < 1 && !e.alterText.isEmpty()) {
            const WortView alt{sichtbar(e.alterText, breite, groesse), e.stufe, ph, aiAktiv,
                               groesse};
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
