#include "Vokami/Overlays/Live/WortBand.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Overlays/Live/WortSatz.h"
#include "Vokami/Overlays/Live/WortView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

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

double WortBand::wortBreite(const QString& text, double breite, double groesse) {
    return WortView::masse(sichtbar(text, breite, groesse), groesse).width();
}

QList<WortPlatz> WortBand::lage(const QList<WortBandEintrag>& eintraege, double breite) {
    // From the right edge leftwards: each word takes its share of its place and the gap
    // on its left; its text keeps the whole gap, so a word only partly in shows its left
    // part a full gap beside the word before it.
    QList<WortPlatz> l(eintraege.size());
    double rechts = breite;
    for (qsizetype k = eintraege.size() - 1; k >= 0; --k) {
        const WortBandEintrag& e = eintraege[k];
        const double platz = std::max(e.anteil, 0.0) * (std::max(e.breite, 0.0) + abstand);
        l[k] = {rechts - platz + abstand, rechts};
        rechts -= platz;
    }
    return l;
}

QList<WortBandEintrag> WortBand::stehend(const QList<QString>& texte, double breite,
                                         double groesse) {
    QList<WortBandEintrag> e;
    for (qsizetype k = 0; k < texte.size(); ++k) {
        WortBandEintrag w;
        w.id = k + 1;
        w.text = texte[k];
        w.stufe = int(texte.size() - 1 - k);
        w.breite = wortBreite(texte[k], breite, groesse);
        e.append(w);
    }
    return e;
}

QList<double> WortBand::positionen(const QList<QString>& texte, double breite, double groesse) {
    QList<double> x;
    for (const WortPlatz& l : lage(stehend(texte, breite, groesse), breite))
        x.append(l.x);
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
    const QList<WortPlatz> lagen = lage(eintraege, breite);
    for (qsizetype i = 0; i < eintraege.size(); ++i) {
        const WortBandEintrag& e = eintraege[i];
        const WortPlatz& l = lagen[i];
        const double t = e.eintritt;
        const double deckkraft = std::clamp(t * t, 0.0, 1.0) * std::clamp(e.deckkraft, 0.0, 1.0);
        if (deckkraft <= 0 || l.rechts <= l.x) continue;
        const QString text = sichtbar(e.text, breite, groesse);
        const bool wechselt = e.textMisch < 1 && !e.alterText.isEmpty();
        const QString alterText = wechselt ? sichtbar(e.alterText, breite, groesse) : QString();
        const QSizeF masse = WortView::masse(text, groesse);
        const QPointF ort(band.left() + l.x, band.top());
        // Entry: slightly enlarged and low, anchored at the bottom left, settling in.
        const double skala = 1.18 - 0.18 * t;
        QTransform eintrittsform;
        const QPointF anker(ort.x(), ort.y() + masse.height());
        eintrittsform.translate(anker.x(), anker.y() + 3 * (1 - t));
        eintrittsform.scale(skala, skala);
        eintrittsform.translate(-anker.x(), -anker.y());
        // A word that does not yet fit its place (entering, enlarged, changing) is cut at
        // its place's end; a standing word is drawn whole.
        const double gezeichnet =
            std::max(masse.width(), wechselt ? WortView::masse(alterText, groesse).width() : 0.0) *
            std::max(skala, 1.0);
        QRectF schnitt;
        if (l.x + gezeichnet > l.rechts + 0.01) {
            const double rand = 0.5;
            const QRectF platz(band.left() + l.x - rand, band.top() - band.height(),
                               l.rechts - l.x + 2 * rand, 3 * band.height());
            schnitt = eintrittsform.inverted().mapRect(platz);
        }
        m.save();
        m.setTransform(eintrittsform, true);
        const WortView neu{text, e.stufe, ph, aiAktiv, groesse};
        if (wechselt) {
            const WortView alt{alterText, e.stufe, ph, aiAktiv, groesse};
            alt.male(m, ort, deckkraft * (1 - e.textMisch), schnitt);
            neu.male(m, ort, deckkraft * e.textMisch, schnitt);
        } else {
            neu.male(m, ort, deckkraft, schnitt);
        }
        m.restore();
    }
    ebene.maskiere(Qt::Horizontal, band.left(), band.right(),
                   {{0, QColor(255, 255, 255, 0)}, {0.14, Qt::white}, {1, Qt::white}});
    ebene.setzeAuf(p);
}
