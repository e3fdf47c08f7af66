/*
 * Computes and writes the two frame series. Each mode makes its folder first, then derives every
 * frame from its index alone or, for the pill, from the stages before it, and writes it under a
 * numbered name. A failed frame is logged and remembered but does not stop the loop, so the
 * remaining frames are still attempted and the mode returns false at the end.
 */
#include "Vokami/Render/RenderSequenzen.h"

#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"
#include "Vokami/Overlays/HUD/EnergyViz.h"
#include "Vokami/Overlays/HUD/HUDMaler.h"
#include "Vokami/Overlays/Live/LiveBoxMaler.h"
#include "Vokami/Overlays/Live/LiveBoxModel.h"
#include "Vokami/Overlays/Live/LiveBoxView.h"
#include "Vokami/Overlays/Live/WortBandVerlauf.h"
#include "Vokami/Render/RenderSchreiber.h"
#include "Vokami/Render/RenderUmgebung.h"
#include "Vokami/Render/RenderZahlen.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QDir>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace RenderSequenzen {

namespace {

// Eases from 0 to 1 with a flat slope at both ends, so a morph starts and stops without a jerk:
// 0.25 gives 0.15625 and 0.5 gives 0.5. Values outside 0 to 1 are clamped first.
double glatt(double x) {
    const double c = std::clamp(x, 0.0, 1.0);
    return c * c * (3 - 2 * c);
}

// The folder must exist (or be made) before the first frame.
bool bereiteOrdner(const QString& ordner) {
    // Without this check an empty folder would lead dateiname to "/frame_0000.png", a path in the
    // root directory.
    if (ordner.isEmpty()) {
        RenderSchreiber::meldeFehler(ordner, QStringLiteral("leerer Pfad"));
        return false;
    }
    // mkpath also succeeds when the folder is already there, so a run can write into an existing
    // one.
    if (!QDir().mkpath(ordner)) {
        RenderSchreiber::meldeFehler(ordner, QStringLiteral("Ordner nicht anlegbar"));
        return false;
    }
    return true;
}

// Writes one frame; logs only a failure.
bool schreibeFrame(const QImage& bild, const QString& pfad) {
    if (const auto grund = RenderSchreiber::schreibe(bild, pfad)) {
        RenderSchreiber::meldeFehler(pfad, *grund);
        return false;
    }
    return true;
}

// Seconds between two stages of the pill: every word's entry has long settled when the
// frame is drawn, and the clock is fixed, so each run gives the same pixels.
constexpr double stufenAbstand = 10;
// Stage i starts at i * 10 and is drawn at i * 10 + 5, so it must stay below stufenAbstand to keep
// each picture ahead of the next stage.
constexpr double ruhe = 5;

} // namespace

// Waves up to 0.42, turning until 0.52, ring until 0.84, then back. Halfway through each turn, at
// 0.47 and 0.92, the value is 0.5. With 180 frames the ring is complete from frame 94 to frame
// 151.
double morph(double p) {
    if (p < 0.42) return 0;
    if (p < 0.52) return glatt((p - 0.42) / (0.52 - 0.42));
    if (p < 0.84) return 1;
    return 1 - glatt((p - 0.84) / (1 - 0.84));
}

// Swings between 0.32 and 0.68, one round taking about 2.1 seconds.
double pegel(double t) {
    return 0.5 + 0.18 * std::sin(3 * t);
}

// Index 7 gives frame_0007.png. An index above 9999 is not cut but grows longer, so sorting by
// name then no longer matches the frame order.
QString dateiname(const QString& ordner, qint64 index) {
    return ordner + QStringLiteral("/frame_") +
           QStringLiteral("%1").arg(index, 4, 10, QLatin1Char('0')) + QStringLiteral(".png");
}

// Two words "a b" give nine stages: the empty one, "a", "a b", and "a b" six times more. The
// default sentence of the live box has seven words and so makes 14 frames.
QStringList stufen(const QString& satz) {
    const QStringList woerter = satz.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList s{QString()};
    for (qsizetype k = 1; k <= woerter.size(); ++k)
        s.append(woerter.mid(0, k).join(QLatin1Char(' ')));
    for (int i = 0; i < 6; ++i)
        s.append(satz);
    return s;
}

bool hudAnim(const RenderUmgebung& u, const QString& nach) {
    const qint64 n = u.ganzzahl(QStringLiteral("VOKAMI_RENDER_FRAMES"), 180);
    const double fps = u.kommazahl(QStringLiteral("VOKAMI_RENDER_FPS"), 30);
    const HUDPalette palette(
        HexFarbe::farbe(u.text(QStringLiteral("VOKAMI_RENDER_COLOR"), QStringLiteral("#4FB4FF"))));
    if (!bereiteOrdner(nach)) return false;
    const QSizeF inhalt(HUDMaler::inhaltBreite, HUDMaler::inhaltHoehe);
    constexpr double rand = 60;
    const QSizeF g(inhalt.width() + 2 * rand, inhalt.height() + 2 * rand);
    qint64 geschrieben = 0;
    bool alle = true;
    // A negative count draws nothing, like 0.
    for (qint64 i = 0; i < n; ++i) {
        // The division is only reached when n is above 0. p stops short of 1 (179/180 by default),
        // so a looped series does not show its starting pose twice.
        const double p = double(i) / double(n);
        // A frame rate of 0 makes this quotient non-finite (0/0 in the first frame), so it passes
        // through endlich before the sine and the painter use it.
        const double t = RenderZahlen::endlich(double(i) / fps);
        const EnergyViz viz{morph(p), pegel(t), t, palette};
        const QImage bild = RenderSchreiber::male(g, [&](QPainter& maler) {
            maler.translate(rand, rand);
            viz.male(maler, inhalt);
        });
        if (schreibeFrame(bild, dateiname(nach, i)))
            ++geschrieben;
        else
            alle = false;
    }
    // The summary line is logged only for a complete series; a count of 0 or less also gets here,
    // reports 0 frames and counts as success.
    if (!alle) return false;
    log().schreibe(QStringLiteral("HUD-Anim gerendert: ") + QString::number(geschrieben) +
                   QStringLiteral(" Frames nach ") + nach);
    return true;
}

bool livebox(const RenderUmgebung& u, const QString& nach) {
    const QString satz = u.text(QStringLiteral("VOKAMI_RENDER_LBTEXT"),
                                QStringLiteral("und genau das landet sofort am Cursor"));
    const QString hintergrund =
        u.text(QStringLiteral("VOKAMI_RENDER_LBBG"), QStringLiteral("#04060b"));
    if (!bereiteOrdner(nach)) return false;
    const bool klar = hintergrund == QStringLiteral("clear");
    const QColor farbe = HexFarbe::farbe(hintergrund);
    const QSizeF g(LiveBoxView::panelGroesse);
    // One model for every stage, so word identities carry over as in a live dictation.
    LiveBoxModel model;
    // Lives across all stages like the model, because it has to see each stage in order to know
    // when a word entered.
    WortBandVerlauf verlauf(LiveBoxMaler::bandBreite, LiveBoxMaler::schriftGroesse);
    const QStringList liste = stufen(satz);
    bool alle = true;
    for (qsizetype i = 0; i < liste.size(); ++i) {
        model.setze(liste[i]);
        const auto& w = model.woerter();
        // Only the last words fit the band: if sichtbar were 4, nine words would be passed on from
        // index 5. With fewer words than that, all are taken.
        const qsizetype zahl = std::min<qsizetype>(w.size(), LiveBoxMaler::sichtbar);
        const double seit = double(i) * stufenAbstand;
        // The stage is entered at seit but read at seit + ruhe below; reading at seit itself would
        // catch new words at the start of their entry.
        verlauf.aktualisiere(w.mid(w.size() - zahl), seit);
        LiveBoxBild b;
        b.zeit = seit + ruhe;
        b.kapsel = 1;
        b.woerter = verlauf.eintraege(b.zeit);
        // Taken from all words of the stage, so it is true for the first, empty stage.
        b.leer = w.isEmpty();
        b.aiAktiv = true;
        b.auroraAktiv = true;
        b.solide = true;
        const QImage bild = RenderSchreiber::male(g, [&](QPainter& p) {
            if (!klar) p.fillRect(QRectF(QPointF(), g), farbe);
            LiveBoxMaler::male(p, g, b);
        });
        if (!schreibeFrame(bild, dateiname(nach, i))) alle = false;
    }
    return alle;
}

} // namespace RenderSequenzen
