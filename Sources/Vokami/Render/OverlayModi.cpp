/*
 * Turns the run's options into still pictures of the overlays. The two HUD modes fill a fresh
 * HUDModel in their prepare function, take one still from it and paint that; the frame and diff
 * modes use no model and hand their values straight to the painters. Each mode adds its margin to
 * the content size, paints through RenderSchreiber::male and returns what schreibeUndMelde
 * reports.
 */
#include "Vokami/Render/OverlayModi.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Overlays/Diff/DiffBoxMaler.h"
#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"
#include "Vokami/Overlays/HUD/EnergyViz.h"
#include "Vokami/Overlays/HUD/HUDAltViz.h"
#include "Vokami/Overlays/HUD/HUDMaler.h"
#include "Vokami/Overlays/HUD/HUDModel.h"
#include "Vokami/Overlays/HUD/HUDView.h"
#include "Vokami/Render/RenderSchreiber.h"
#include "Vokami/Render/RenderUmgebung.h"
#include "Vokami/Render/RenderZahlen.h"
#include "VokamiCore/Verarbeitung/WortDiff.h"

#include <QLinearGradient>
#include <QPainter>

namespace OverlayModi {

namespace {

// The fallback of the style and frame modes; the HUD mode keeps the model's own palette when no
// colour is given.
const QString standardFarbe = QStringLiteral("#4FB4FF");

// Stills are drawn at animation time 0, so every run gives the same pixels.
constexpr double stillZeit = 0;

QColor grau(double weiss) {
    return Farben::srgb(weiss, weiss, weiss);
}

// Gradient and rectangle both start at the painter's origin, so this has to run before a
// translate; otherwise the top and left margins would stay unpainted.
void senkrechterVerlauf(QPainter& p, QSizeF g, const QColor& oben, const QColor& unten) {
    QLinearGradient v(0, 0, 0, g.height());
    v.setColorAt(0, oben);
    v.setColorAt(1, unten);
    p.fillRect(QRectF(QPointF(), g), v);
}

// With start and target equal, blending between them gives wert at any progress, so the still
// cannot catch the HUD halfway through a turn. Both callers run it after setzeZustand, so these
// values replace whatever the state change left there.
void setzeMorph(HUDModel& model, double wert) {
    model.morphVon = wert;
    model.morphZiel = wert;
    model.morphStart = HUDModel::fernVergangen;
}

// Each pass feeds the same 0.6 to the model's smoother and overwrites aktuellerPegel, so the
// answer to the last push is what remains.
void schiebePegel(HUDModel& model, int mal) {
    for (int i = 0; i < mal; ++i)
        model.aktuellerPegel = model.glaetter.schiebe(0.6f);
}

// An exact, case-sensitive match: a missing variable, "Ring" or an empty value all count as not
// ring.
bool istRing(const RenderUmgebung& u) {
    return u.wert(QStringLiteral("VOKAMI_RENDER_STATE")) == QStringLiteral("ring");
}

// The HUD painter over the model's still, centred in a canvas of content plus padding.
QImage hudBild(const HUDModel& model, double rand,
               const std::function<void(QPainter&, QSizeF)>& hg) {
    // The margin counts on both sides: with rand 60 the canvas is 120 points wider and higher than
    // the content.
    const QSizeF g(HUDMaler::inhaltBreite + 2 * rand, HUDMaler::inhaltHoehe + 2 * rand);
    const HUDBild bild = HUDView::standbild(model, stillZeit, false);
    return RenderSchreiber::male(g, [&](QPainter& p) {
        // The background must come first, as the HUD is painted over it. The painter gets the
        // whole canvas size here, so the origin is not moved, unlike in frame().
        if (hg) hg(p, g);
        HUDMaler::male(p, g, bild);
    });
}

} // namespace

void bereiteHudVor(HUDModel& model, const RenderUmgebung& u) {
    const bool ring = istRing(u);
    model.setzeZustand(ring ? AppZustand::transkribierend : AppZustand::aufnehmend);
    // Without the variable the palette stays as the model was constructed with it.
    if (const auto farbe = u.wert(QStringLiteral("VOKAMI_RENDER_COLOR")))
        model.setzePalette(HUDPalette(HexFarbe::farbe(*farbe)));
    // An unknown style name gives an empty optional and leaves the model's style alone, without an
    // error.
    if (const auto name = u.wert(QStringLiteral("VOKAMI_RENDER_STIL")))
        if (const auto stil = HUDStil::ausRohwert(*name)) model.setzeStil(*stil);
    setzeMorph(model, ring ? 1 : 0);
    schiebePegel(model, 3);
    // Presence decides, not content: a variable set to an empty text still reaches setzeFehler.
    // When both texts are given, the success is applied after the error.
    if (const auto fehler = u.wert(QStringLiteral("VOKAMI_RENDER_FEHLER")))
        model.setzeFehler(*fehler);
    if (const auto erfolg = u.wert(QStringLiteral("VOKAMI_RENDER_ERFOLG")))
        model.setzeErfolg(*erfolg);
}

void bereiteHudstilVor(HUDModel& model, const RenderUmgebung& u) {
    const QString name = u.text(QStringLiteral("VOKAMI_RENDER_HUDVAR"), QStringLiteral("perlen"));
    // A missing variable and an unknown name end at the same style, so this mode sets one in every
    // case.
    model.setzeStil(HUDStil::ausRohwert(name).value_or(HUDStil::perlen));
    model.setzePalette(HUDPalette(HexFarbe::farbe(standardFarbe)));
    model.setzeZustand(AppZustand::aufnehmend);
    setzeMorph(model, istRing(u) ? 1 : 0);
    schiebePegel(model, 10);
}

bool hud(const RenderUmgebung& u, const QString& nach) {
    HUDModel model;
    bereiteHudVor(model, u);
    // Only presence counts, so even VOKAMI_RENDER_CLEAR=0 leaves out the background and keeps the
    // canvas transparent around the HUD.
    const bool klar = u.hat(QStringLiteral("VOKAMI_RENDER_CLEAR"));
    const QImage bild = hudBild(model, 60, [klar](QPainter& p, QSizeF g) {
        if (!klar) senkrechterVerlauf(p, g, grau(0.16), grau(0.06));
    });
    return RenderSchreiber::schreibeUndMelde(bild, nach);
}

bool hudstil(const RenderUmgebung& u, const QString& nach) {
    HUDModel model;
    bereiteHudstilVor(model, u);
    const bool klar = u.hat(QStringLiteral("VOKAMI_RENDER_CLEAR"));
    const QImage bild = hudBild(model, 24, [klar](QPainter& p, QSizeF g) {
        if (!klar) p.fillRect(QRectF(QPointF(), g), grau(0.09));
    });
    return RenderSchreiber::schreibeUndMelde(bild, nach);
}

bool frame(const RenderUmgebung& u, const QString& nach) {
    using RenderZahlen::endlich;
    const double t = endlich(u.kommazahl(QStringLiteral("VOKAMI_RENDER_T"), 0));
    const double progress = endlich(u.kommazahl(QStringLiteral("VOKAMI_RENDER_PROGRESS"), 0));
    const double level = endlich(u.kommazahl(QStringLiteral("VOKAMI_RENDER_LEVEL"), 0.5));
    const HUDPalette palette(
        HexFarbe::farbe(u.text(QStringLiteral("VOKAMI_RENDER_COLOR"), standardFarbe)));
    // There are two fallbacks: a missing variable is read as "energie", and a name that ausRohwert
    // does not know ends at HUDStil::energie.
    const auto stil =
        HUDStil::ausRohwert(u.text(QStringLiteral("VOKAMI_RENDER_STIL"), QStringLiteral("energie")))
            .value_or(HUDStil::energie);
    const QSizeF inhalt(HUDMaler::inhaltBreite, HUDMaler::inhaltHoehe);
    constexpr double rand = 60;
    const QSizeF g(inhalt.width() + 2 * rand, inhalt.height() + 2 * rand);
    const QImage bild = RenderSchreiber::male(g, [&](QPainter& p) {
        senkrechterVerlauf(p, g, HexFarbe::farbe(QStringLiteral("#0a0e15")),
                           HexFarbe::farbe(QStringLiteral("#05070c")));
        // After this shift the painters work in content coordinates from (0, 0) and need to know
        // nothing of the margin.
        p.translate(rand, rand);
        // The energy style has a painter of its own; the other styles share HUDAltViz, which
        // therefore also takes the style.
        if (stil == HUDStil::energie)
            EnergyViz{progress, level, t, palette}.male(p, inhalt);
        else
            HUDAltViz{stil, progress, level, t, palette}.male(p, inhalt);
    });
    return RenderSchreiber::schreibeUndMelde(bild, nach);
}

bool diff(const RenderUmgebung&, const QString& nach) {
    // The sentence pair is fixed and the environment is ignored. It covers dropped filler words, a
    // doubled word ("die die" to "die"), a number word turned into digits ("zehn" to "10") and
    // changed punctuation.
    const auto segmente = WortDiff::kompakt(
        WortDiff::vergleiche(
            QStringLiteral("Ähm also wir treffen uns dann äh morgen um zehn Uhr am äh "
                           "Hauptbahnhof und bringen die die Unterlagen mit"),
            QStringLiteral("Also, wir treffen uns dann morgen um 10 Uhr am Hauptbahnhof und "
                           "bringen die Unterlagen mit.")),
        3);
    constexpr double rand = 40;
    // Measured from the same segments that are painted below, so canvas and box follow the text if
    // the sentences change.
    const QSizeF box = DiffBoxMaler::groesse(segmente);
    const QSizeF g(box.width() + 2 * rand, box.height() + 2 * rand);
    const QImage bild = RenderSchreiber::male(g, [&](QPainter& p) {
        senkrechterVerlauf(p, g, grau(0.35), grau(0.15));
        p.translate(rand, rand);
        // The harness accent is the box's own accent colour.
        DiffBoxMaler::male(p, box, segmente, DiffBoxMaler::akzent(), true);
    });
    return RenderSchreiber::schreibeUndMelde(bild, nach);
}

} // namespace OverlayModi
