/*
 * Paints the intro as a centred column of orb, word mark, tagline and badge, and returns the
 * column's extent. Heights are summed first to find the top edge, then y moves down by the same
 * amounts while painting. No time is passed in, so the picture does not animate.
 */
#include "Vokami/Render/DemoIntro.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Render/DemoTeile.h"

#include <QPainter>

#include <algorithm>

using namespace DemoTeile;
using Schrift::Gewicht;

namespace DemoIntro {

QRectF male(QPainter& p, QPointF mitte) {
    constexpr double abstand = 20;
    const Text wortmarke(QStringLiteral("vokami"), Schrift::system(64, Gewicht::fett), Qt::white);
    const Text zeile(QStringLiteral("Voice dictation + an agent for your Linux desktop"),
                     Schrift::system(22, Gewicht::mittel), weiss(0.8));
    const Text tempo(QStringLiteral("fast as hell \u2014 text at your cursor in ~1 second"),
                     Schrift::system(15, Gewicht::halbfett), ai(3));
    // The badge's symbol takes the surrounding default text size.
    constexpr double symbolGroesse = 17;
    const double sk = symbolKante(symbolGroesse);
    const QSizeF reihe(sk + 7 + tempo.groesse().width(), std::max(sk, tempo.groesse().height()));
    // Padding of 16 on each side and 8 above and below the row of icon and text.
    const QSizeF plakat(reihe.width() + 32, reihe.height() + 16);

    // The orb counts with its unscaled edge, and the badge gets 6 on top of the usual gap. The
    // steps of y below have to match.
    const double hoehe = orbKante + abstand + wortmarke.groesse().height() + abstand +
                         zeile.groesse().height() + abstand + 6 + plakat.height();
    const double breite =
        std::max({wortmarke.groesse().width(), zeile.groesse().width(), plakat.width()});
    double y = mitte.y() - hoehe / 2;

    // Scaled by 2.4 about its centre; its place in the column stays 20 points.
    p.save();
    // Moving the origin to the orb's centre before scaling keeps that centre fixed; in the reverse
    // order the offset would be multiplied by 2.4 as well.
    p.translate(mitte.x(), y + orbKante / 2);
    p.scale(2.4, 2.4);
    orb(p, {0, 0}, true);
    // Drops the scale before the texts are painted, which use plain scene coordinates.
    p.restore();
    y += orbKante + abstand;

    wortmarke.male(p, {mitte.x() - wortmarke.groesse().width() / 2, y});
    y += wortmarke.groesse().height() + abstand;
    zeile.male(p, {mitte.x() - zeile.groesse().width() / 2, y});
    y += zeile.groesse().height() + abstand + 6;

    const QRectF r(mitte.x() - plakat.width() / 2, y, plakat.width(), plakat.height());
    kapsel(p, r, Farben::mitDeckkraft(ai(3), 0.12));
    const double x = r.left() + 16;
    const double my = r.center().y();
    symbol(p, QStringLiteral("bolt.fill"), {x + sk / 2, my}, symbolGroesse, ai(3));
    tempo.male(p, {x + sk + 7, my - tempo.groesse().height() / 2});

    return QRectF(mitte.x() - breite / 2, mitte.y() - hoehe / 2, breite, hoehe);
}

} // namespace DemoIntro
