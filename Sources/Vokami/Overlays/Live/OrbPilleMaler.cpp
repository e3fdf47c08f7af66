/*
 * Lays out and paints one frame of the orb pill from the values in Bild, back to front: shadow,
 * glass, optional aurora, orb, bars and rim. kapsel() derives the capsule's size from the bar
 * count, and male() places orb and bars inside it with the same constants, so a spacing changed in
 * one has to be changed in the other.
 */
#include "Vokami/Overlays/Live/OrbPilleMaler.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/Live/AIFarben.h"
#include "Vokami/Overlays/Live/AIOrb.h"
#include "Vokami/Overlays/Live/AuroraFuellung.h"
#include "Vokami/Overlays/Live/LiveBoxMaler.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace OrbPilleMaler {

double balkenHoehe(double v, int i, double t) {
    // At i = 0 and t = 0 a silent bar is 22 * 0.06 + 5 = 6.32 high and a full one 28.32. The
    // ripple adds or takes at most 0.88, so levels up to 1 stay within wellenHoehe.
    return 22 * (v + 0.06 + 0.04 * std::sin(2 * t + 0.7 * i)) + 5;
}

double wellenBreite(int balken) {
    // 22 bars take 22 * 3.5 + 21 * 3.5 = 150.5. Without the check, zero bars would give a width of
    // -3.5.
    return balken <= 0 ? 0 : balken * balkenBreite + (balken - 1) * balkenAbstand;
}

QRectF kapsel(QSizeF panel, int balken) {
    const double zeile = std::max(AIOrb::durchmesser, wellenHoehe);
    const QSizeF g(randSeite + AIOrb::durchmesser + orbAbstand + wellenBreite(balken) + randSeite,
                   randOben + zeile + randOben);
    return {(panel.width() - g.width()) / 2, (panel.height() - g.height()) / 2, g.width(),
            g.height()};
}

void male(QPainter& p, QSizeF panel, const Bild& b) {
    const int n = int(b.balken.size());
    const QRectF k = kapsel(panel, n);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath form = LiveBoxMaler::kapselForm(k);
    Schatten::male(p, form, Farben::srgb(0, 0, 0, 0.3), 26, {0, 12});
    LiveBoxMaler::maleGlasPille(p, k, b.solide);
    if (b.auroraAktiv) {
        // This inner save and restore confines the clip to the aurora, so orb, bars and rim are
        // drawn without it.
        p.save();
        p.setClipPath(form);
        AuroraFuellung{true}.male(p, k, b.zeit);
        p.restore();
    }
    const double mitteY = k.center().y();
    // The orb keeps its colours; only the bars follow the AI look setting.
    AIOrb{b.zeit, false}.male(p, {k.left() + randSeite + AIOrb::durchmesser / 2, mitteY});
    const double x0 = k.left() + randSeite + AIOrb::durchmesser + orbAbstand;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        const double h = balkenHoehe(b.balken[i], i, b.zeit);
        const QRectF balken(x0 + i * (balkenBreite + balkenAbstand), mitteY - h / 2, balkenBreite,
                            h);
        if (b.aiAktiv)
            p.setBrush(Verlauf::linear(balken.topLeft(), balken.bottomLeft(),
                                       {aiFarben()[1], aiFarben()[2]}));
        else
            p.setBrush(Farben::srgb(1, 1, 1, 0.85));
        const double r = std::min(balken.width(), balken.height()) / 2;
        p.drawRoundedRect(balken, r, r);
    }
    LiveBoxMaler::maleSaum(p, k);
    p.restore();
}

} // namespace OrbPilleMaler
