/*
 * Works out how far an achievement has come and paints it as a tile with icon, name and a status
 * line. status chooses between a progress bar, the reached threshold and a hint; male first
 * measures that line to centre the whole stack, then paints from top to bottom with a running y.
 * Both switches over the status line must therefore agree on heights. Whether it is reached
 * decides the colours, and only a reached tile uses puls.
 */
#include "Vokami/Panels/ErfolgKachel.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Malen/TextBlock.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Panels/ErfolgIcon.h"
#include "VokamiCore/Icons/ErfolgIcons.h"
#include "VokamiCore/Statistik/Erfolge.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>

namespace ErfolgKachel {

namespace {

QString text(const char* schluessel) {
    return Texte::text(QString::fromLatin1(schluessel));
}

double geklemmt(double x) {
    // std::clamp would pass a NaN through unchanged, and it would end up in the bar's width.
    if (std::isnan(x)) return 0;
    return std::clamp(x, 0.0, 1.0);
}

// A text in one or two lines, centred line by line, shrunk down to minFaktor of its size
// before it is cut, and then it ends with "…".
void maleEingepasst(QPainter& p, const QString& t, const QRectF& r, double pixel,
                    Schrift::Gewicht gewicht, double minFaktor, int zeilen) {
    // One line is tested by its width; for more, the text is laid out without a line limit and its
    // lines are counted.
    const auto passt = [&](double groesse) {
        const QFont f = Schrift::system(groesse, gewicht);
        if (zeilen == 1) return QFontMetricsF(f).horizontalAdvance(t) <= r.width();
        TextBlock::Optionen o;
        o.maxBreite = r.width();
        return TextBlock(t, f, o).zeilen() <= zeilen;
    };
    double groesse = pixel;
    // Steps of 0.5 that never go below the limit: 11 with a factor of 0.8 may shrink to 9.0, since
    // 8.5 would be under 8.8.
    while (!passt(groesse) && groesse - 0.5 >= pixel * minFaktor)
        groesse -= 0.5;
    const QFont f = Schrift::system(groesse, gewicht);
    p.setFont(f);
    if (zeilen == 1) {
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   QFontMetricsF(f).elidedText(t, Qt::ElideRight, r.width()));
        return;
    }
    TextBlock::Optionen o;
    o.maxBreite = r.width();
    // The line limit is set only in this final layout, so text that is still too long gets cut
    // here.
    o.maxZeilen = zeilen;
    o.zentriert = true;
    const TextBlock block(t, f, o);
    // The block is centred by its own width; zentriert centres the lines within it.
    block.male(p, QPointF(r.left() + (r.width() - block.groesse().width()) / 2, r.top()));
}

double zeilenHoehe(double pixel, Schrift::Gewicht g = Schrift::Gewicht::normal) {
    return QFontMetricsF(Schrift::system(pixel, g)).height();
}

} // namespace

QColor gold() {
    return Farben::srgb(1.0, 0.84, 0.42);
}

// Special achievements have no measured value to compare: they count as reached once their id is
// in the set.
bool erreicht(const Erfolg& e, const Stand& s) {
    if (e.metrik == Erfolg::Metrik::spezial) return s.spezial.contains(e.id);
    return Erfolge::erreicht(e, s.roh);
}

QString zahl(qint64 n) {
    const QString t = Texte::gebietsschema().toString(n);
    // Falls back to plain digits should the locale return nothing.
    return t.isEmpty() ? QString::number(n) : t;
}

QString zahlText(qint64 a, qint64 b) {
    return QStringLiteral("%1/%2").arg(zahl(a), zahl(b));
}

QString schwelleText(const Erfolg& e) {
    const qint64 t = e.schwelle;
    switch (e.metrik) {
    case Erfolg::Metrik::woerter:
        return zahl(t) + u' ' + text("stats.woerter");
    case Erfolg::Metrik::zeit:
        // Below 60 the value is shown as it is, from there on as whole multiples of 60: 45 stays
        // 45, 120 becomes 2.
        if (t < 60) return QString::number(t) + u' ' + text("stats.min");
        return QString::number(t / 60) + u' ' + text("stats.std");
    case Erfolg::Metrik::streak:
        return zahl(t) + u' ' + Texte::anzahl(QStringLiteral("stats.tage"), t);
    case Erfolg::Metrik::diktate:
        return zahl(t) + u' ' + Texte::anzahl(QStringLiteral("stats.diktate"), t);
    case Erfolg::Metrik::spezial:
        return {};
    }
    return {};
}

QString spezialHinweis(const Erfolg& e) {
    if (e.id == QLatin1String("spz_nachteule")) return text("erf.nachteule.hint");
    if (e.id == QLatin1String("spz_wortschatz")) return text("erf.wortschatz.hint");
    if (e.id == QLatin1String("spz_selbstkorrigierer")) return text("erf.selbstkorrigierer.hint");
    if (e.id == QLatin1String("spz_grenzgaenger")) return text("erf.grenzgaenger.hint");
    // Any other id has no hint, and male then paints nothing below the name.
    return {};
}

// The bar's share is clamped to 0 to 1 but the count is not, so a count above the threshold shows
// a full bar with its real number.
Status status(const Erfolg& e, const Stand& s) {
    const bool ja = erreicht(e, s);
    if (e.metrik != Erfolg::Metrik::spezial) {
        if (ja) return {Zeile::schwelle, 1, Erfolge::wert(e.metrik, s.roh)};
        return {Zeile::balken, geklemmt(Erfolge::fortschritt(e, s.roh)),
                Erfolge::wert(e.metrik, s.roh)};
    }
    // The one special achievement with a countable goal: until it is reached it shows a bar, 20 of
    // 50 giving 0.4, and afterwards its hint.
    if (e.id == QLatin1String("spz_wortschatz") && !ja) {
        // A threshold of 0 or less counts as full instead of dividing by it.
        const double f = e.schwelle > 0 ? double(s.vokGelernt) / double(e.schwelle) : 1.0;
        return {Zeile::balken, geklemmt(f), s.vokGelernt};
    }
    return {Zeile::hinweis, 0, 0};
}

void male(QPainter& p, const QRectF& feld, const Erfolg& e, const Stand& s, const QColor& akzent,
          double puls) {
    const bool ja = erreicht(e, s);
    const Status st = status(e, s);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath form;
    form.addRoundedRect(feld, 14, 14);
    p.fillPath(form, ja ? Farben::mitDeckkraft(gold(), 0.07) : Farben::srgb(1, 1, 1, 0.035));
    QPainterPath rand;
    // Inset by half the pen's width, with the radius reduced to match, so the border lies wholly
    // inside the tile.
    rand.addRoundedRect(feld.adjusted(0.5, 0.5, -0.5, -0.5), 13.5, 13.5);
    p.setPen(QPen(ja ? Farben::mitDeckkraft(gold(), 0.4) : Farben::srgb(1, 1, 1, 0.07), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rand);

    // The column's children and their heights, centred as one stack with 7 between.
    const double nameH = zeilenHoehe(11, Schrift::Gewicht::halbfett);
    const double kleinH = zeilenHoehe(8.5);
    double statusH = 0;
    QString hinweis;
    double hinweisH = 0;
    switch (st.zeile) {
    case Zeile::balken:
        // Has to match the painting below: 1 above the bar plus its height of 3, a gap of 7, then
        // the line with the numbers.
        statusH = 4 + 7 + kleinH;
        break;
    case Zeile::schwelle:
        statusH = zeilenHoehe(9, Schrift::Gewicht::mittel);
        break;
    case Zeile::hinweis:
        hinweis = spezialHinweis(e);
        if (!hinweis.isEmpty()) {
            TextBlock::Optionen o;
            o.maxBreite = feld.width() - 12;
            o.maxZeilen = 2;
            // Measured at full size and with the same width as in the painting below, so a hint
            // that shrinks later still fits.
            hinweisH = TextBlock(hinweis, Schrift::system(8.5), o).groesse().height();
        }
        statusH = hinweisH;
        break;
    }
    // The gap of 7 before the status line is counted even when there is no hint to show.
    const double gesamt = 30 + 7 + nameH + 7 + statusH;
    double y = feld.center().y() - gesamt / 2;

    // The picture, glowing and pulsing once reached.
    const QRectF icon(feld.center().x() - 15, y, 30, 30);
    // Confines the scaling to the icon, so the name and the status line do not pulse.
    p.save();
    if (ja) {
        const double sk = 1.0 + 0.06 * puls;
        // Moving the centre to the origin and back makes the icon grow around its middle. At puls
        // = 1 it is 6 % larger, with a glow of opacity 0.95 and radius 11.
        p.translate(icon.center());
        p.scale(sk, sk);
        p.translate(-icon.center());
        // Only the stroke's shape is used, so the black is never seen; the width must equal the
        // 1.9 the icon is drawn with, or the glow would not fit its line.
        QPen stift(Qt::black, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        const QPainterPath kontur =
            QPainterPathStroker(stift).createStroke(ErfolgIcons::form(e.icon)(icon));
        Schatten::male(p, kontur, Farben::mitDeckkraft(gold(), 0.5 + 0.45 * puls), 6 + 5 * puls);
    }
    ErfolgIcon::male(p, e.icon, icon, ja ? gold() : Farben::srgb(1, 1, 1, 0.28), 1.9);
    p.restore();
    y += 30 + 7;

    p.setPen(ja ? QColor(Qt::white) : Farben::nebentext());
    maleEingepasst(p, Texte::text(e.nameKey), QRectF(feld.left() + 6, y, feld.width() - 12, nameH),
                   11, Schrift::Gewicht::halbfett, 0.8, 1);
    y += nameH + 7;

    switch (st.zeile) {
    case Zeile::balken: {
        const QRectF bahn(feld.left() + 16, y + 1, feld.width() - 32, 3);
        QPainterPath spur;
        spur.addRoundedRect(bahn, 1.5, 1.5);
        p.fillPath(spur, Farben::srgb(1, 1, 1, 0.1));
        const QRectF fuell(bahn.left(), bahn.top(), bahn.width() * st.fortschritt, 3);
        // No progress, no bar: an empty rectangle is left out.
        if (fuell.width() > 0) {
            QPainterPath balken;
            balken.addRoundedRect(fuell, 1.5, 1.5);
            // The gradient spans the filled part alone, so its right end has the full accent
            // colour at any progress.
            p.fillPath(balken, Verlauf::linear(fuell.topLeft(), fuell.topRight(),
                                               {Farben::mitDeckkraft(akzent, 0.7), akzent}));
        }
        y += 4 + 7;
        p.setFont(Schrift::system(8.5));
        p.setPen(Farben::nebentext());
        p.drawText(QRectF(feld.left(), y, feld.width(), kleinH),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   zahlText(st.aktuell, e.schwelle));
        break;
    }
    case Zeile::schwelle:
        p.setFont(Schrift::system(9, Schrift::Gewicht::mittel));
        // Gold without a check, because status returns this line only for a reached achievement.
        p.setPen(Farben::mitDeckkraft(gold(), 0.85));
        p.drawText(QRectF(feld.left(), y, feld.width(), statusH),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, schwelleText(e));
        break;
    case Zeile::hinweis:
        if (hinweis.isEmpty()) break;
        p.setPen(ja ? Farben::mitDeckkraft(gold(), 0.85) : Farben::nebentext());
        maleEingepasst(p, hinweis, QRectF(feld.left() + 6, y, feld.width() - 12, hinweisH), 8.5,
                       Schrift::Gewicht::normal, 0.85, 2);
        break;
    }
    p.restore();
}

} // namespace ErfolgKachel
