/*
 * Paints one frame of the dictation scene as a centred column: label, sentence, badge and a pill
 * holding the words spoken so far. The local time decides how many words the pill gets, whether it
 * is still active, and how opaque sentence and badge are. All parts are measured before the first
 * one is painted, since the column is centred on the given point by its total height. Each part is
 * then centred horizontally by its own width.
 */
#include "Vokami/Render/DemoDiktat.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"
#include "Vokami/Render/DemoTeile.h"
#include "Vokami/Render/DemoZeitplan.h"

#include <QPainter>

#include <algorithm>
#include <vector>

using namespace DemoTeile;
using Schrift::Gewicht;

namespace DemoDiktat {

namespace {

// The pill: the orb, then the words; grows about its centre as words arrive.
class Pille {
public:
    // aktiv affects painting only, namely the orb and the colour of the newest word; the size
    // depends on the words alone.
    Pille(const QStringList& woerter, bool aktiv)
        : aktiv_(aktiv) {
        for (const QString& w : woerter)
            texte_.emplace_back(w, Schrift::system(21, Gewicht::halbfett), weiss(0.92));
    }

    // Adds up the same gaps that male() walks through: 14 between orb and first word, 9 between
    // words. The margins are 30 on each side and 18 above and below, so a pill without words
    // measures orbKante + 60 by orbKante + 36.
    QSizeF groesse() const {
        double b = orbKante;
        double h = orbKante;
        for (size_t i = 0; i < texte_.size(); ++i) {
            b += (i == 0 ? 14 : 9) + texte_[i].groesse().width();
            h = std::max(h, texte_[i].groesse().height());
        }
        return {b + 60, h + 36};
    }

    void male(QPainter& p, QPointF o) const {
        const QRectF r(o, groesse());
        kapsel(p, r, Farben::mitDeckkraft(HexFarbe::farbe(QStringLiteral("#0f1420")), 0.85));
        const double radius = r.height() / 2;
        // Outline over the filled capsule: the fill is clear, and a radius of half the height
        // gives it fully round ends.
        rundRechteck(p, r, radius, Farben::klar(), weiss(0.1));
        const double my = r.center().y();
        double x = r.left() + 30;
        orb(p, {x + orbKante / 2, my}, aktiv_);
        x += orbKante;
        for (size_t i = 0; i < texte_.size(); ++i) {
            x += i == 0 ? 14 : 9;
            const QPointF ort(x, my - texte_[i].groesse().height() / 2);
            // While active, the last word stands out in a gradient; it turns plain as soon as
            // another follows or the speaker is done. Comparing i + 1 avoids size() - 1, which
            // would wrap around for an empty list.
            if (aktiv_ && i + 1 == texte_.size())
                texte_[i].maleVerlauf(p, ort, ai(3), ai(2));
            else
                texte_[i].male(p, ort);
            x += texte_[i].groesse().width();
        }
    }

private:
    std::vector<Text> texte_;
    bool aktiv_;
};

} // namespace

QRectF male(QPainter& p, QPointF mitte, double l, const QStringList& gesprochen) {
    const bool fertig = DemoZeitplan::fertig(l);
    const qsizetype k = DemoZeitplan::gezeigteWoerter(l, gesprochen.size());

    const Text etikett(QStringLiteral("DICTATION \u00b7 hold to talk"),
                       Schrift::system(12, Gewicht::fett), Farben::mitDeckkraft(ai(2), 0.9),
                       {.zeichenAbstand = 1.4});
    const Text satz(QStringLiteral("Hey Sarah, quick update \u2014 the launch moved to Thursday."),
                    Schrift::system(27, Gewicht::mittel), Qt::white,
                    {.maxBreite = 640, .zentriert = true});
    const Text plakatText(QStringLiteral("at your cursor in ~1 second"),
                          Schrift::system(13, Gewicht::halbfett), ai(3));
    const double sk = symbolKante(12);
    // Icon, a gap of 6 and the text. The badge adds 12 on each side and 6 above and below.
    const QSizeF reihe(sk + 6 + plakatText.groesse().width(),
                       std::max(sk, plakatText.groesse().height()));
    const QSizeF plakat(reihe.width() + 24, reihe.height() + 12);
    const Pille pille(gesprochen.mid(0, k), !fertig);

    constexpr double abstand = 24;
    // Mirrors the steps of y below. The extra 6 between badge and pill makes that distance 24 + 6
    // + 24 = 54.
    const double hoehe = etikett.groesse().height() + abstand + satz.groesse().height() + abstand +
                         plakat.height() + abstand + 6 + abstand + pille.groesse().height();
    const double breite = std::max({etikett.groesse().width(), satz.groesse().width(),
                                    plakat.width(), pille.groesse().width()});
    double y = mitte.y() - hoehe / 2;
    const auto links = [&](double b) { return mitte.x() - b / 2; };

    etikett.male(p, {links(etikett.groesse().width()), y});
    y += etikett.groesse().height() + abstand;
    // Sentence and badge keep their place while transparent, so nothing below moves.
    satz.male(p, {links(satz.groesse().width()), y}, DemoZeitplan::satzDeckkraft(l));
    y += satz.groesse().height() + abstand;
    const double plakatO = DemoZeitplan::plakatDeckkraft(l);
    // Only the painting is skipped at zero; y advances past the badge either way.
    if (plakatO > 0) {
        p.save();
        // Multiplied, not set, so that a fade already active on the painter is kept: 0.5 outside
        // and 0.5 here give 0.25.
        p.setOpacity(p.opacity() * plakatO);
        const QRectF r(links(plakat.width()), y, plakat.width(), plakat.height());
        kapsel(p, r, Farben::mitDeckkraft(ai(3), 0.12));
        const double my = r.center().y();
        symbol(p, QStringLiteral("bolt.fill"), {r.left() + 12 + sk / 2, my}, 12, ai(3));
        plakatText.male(p, {r.left() + 12 + sk + 6, my - plakatText.groesse().height() / 2});
        p.restore();
    }
    y += plakat.height() + abstand + 6 + abstand;
    pille.male(p, {links(pille.groesse().width()), y});

    return QRectF(mitte.x() - breite / 2 - 50, mitte.y() - hoehe / 2 - 50, breite + 100,
                  hoehe + 100);
}

} // namespace DemoDiktat
