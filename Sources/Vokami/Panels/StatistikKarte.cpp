/*
 * Draws a strip of three figures and supplies the two values that animate it. starte fixes the
 * start time and whether the card stands still; an and atem then turn the time of a frame into
 * progress, and bewegtSich tells whether further frames are worth painting. The static male gets
 * these two values from its caller and has no clock of its own. Before the first starte the
 * entrance is 0, and male draws nothing.
 */
#include "Vokami/Panels/StatistikKarte.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Kurven.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Panels/Piktogramme.h"
#include "Vokami/Panels/RenderModus.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace {

constexpr Kurven::Feder feder{0.6, 0.72};
constexpr double atemDauer = 2.4;
// Up, down, up: the breath ends lit, where the still state is.
constexpr int atemRunden = 3;

// A whole number for display: truncated towards zero; NaN and anything outside the
// integer range are clamped first.
qint64 ganz(double x) {
    // NaN has to go first: it would pass through the clamp, and converting it to an integer is
    // undefined. The limit of 9.0e18 stays below the largest qint64, about 9.22e18.
    if (std::isnan(x)) return 0;
    constexpr double grenze = 9.0e18;
    return qint64(std::trunc(std::clamp(x, -grenze, grenze)));
}

double mischeZahl(double a, double b, double t) {
    return a + (b - a) * t;
}

} // namespace

void StatistikKarte::starte(double jetzt) {
    gestartet_ = true;
    // Read once per start, so one entrance runs in a single mode throughout.
    still_ = istRenderModus();
    start_ = jetzt;
}

double StatistikKarte::an(double jetzt) const {
    if (still_) return 1;
    if (!gestartet_) return 0;
    return feder.wert(jetzt - start_);
}

double StatistikKarte::atem(double jetzt) const {
    if (still_) return 1;
    if (!gestartet_) return 0;
    const double phase = std::max(0.0, jetzt - start_) / atemDauer;
    if (phase >= atemRunden) return 1;
    const double runde = std::floor(phase);
    const double f = Kurven::easeInOut(phase - runde);
    // Even rounds rise and odd ones fall, so the rounds join without a jump: at 2.4 s round 1
    // begins at 1 - 0 = 1, where round 0 ended. From 7.2 s on the value stays 1.
    return std::fmod(runde, 2.0) == 0 ? f : 1 - f;
}

bool StatistikKarte::bewegtSich(double jetzt) const {
    return gestartet_ && !still_ && jetzt - start_ < atemRunden * atemDauer;
}

QString StatistikKarte::woerterFmt(double x) {
    const qint64 n = ganz(x);
    const QString text = Texte::gebietsschema().toString(n);
    return text.isEmpty() ? QString::number(n) : text;
}

QString StatistikKarte::zeitFmt(double sekunden) {
    // Whole minutes decide the unit: 3599 s are 59 minutes, 3600 s become 1.0 hours. Seconds are
    // dropped before the division, so 5459 s count as 90 minutes and show as 1.5.
    const qint64 minuten = ganz(sekunden / 60.0);
    if (minuten > 59)
        return Texte::gebietsschema().toString(double(minuten) / 60.0, 'f', 1) + u' ' +
               Texte::text(QStringLiteral("stats.std"));
    return QString::number(minuten) + u' ' + Texte::text(QStringLiteral("stats.min"));
}

QString StatistikKarte::streakFmt(double x) {
    return QString::number(ganz(x));
}

void StatistikKarte::male(QPainter& p, const QRectF& feld, const StatistikWerte& werte,
                          const QColor& akzent, double an, double atem) {
    // Only the opacity is clamped. The spring's overshoot still reaches the scale: an = 1.05 gives
    // 0.92 + 0.08 × 1.05 = 1.004.
    const double deckkraft = std::clamp(an, 0.0, 1.0);
    if (deckkraft <= 0) return;
    // The height comes from the constant, 81 - 12 = 69, and not from feld, of which only the top
    // and the width count.
    QRectF karte(feld.left() + 16, feld.top() + 12, feld.width() - 32, hoehe - 12);
    karte.translate(0, mischeZahl(2, -2, atem));
    const double s = mischeZahl(0.92, 1.0, an);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(p.opacity() * deckkraft);
    const QPointF c = karte.center();
    // Moving the centre to the origin and back makes the card grow around its middle instead of
    // the painter's origin.
    p.translate(c);
    p.scale(s, s);
    p.translate(-c);

    QPainterPath form;
    form.addRoundedRect(karte, 18, 18);
    Schatten::male(p, form, Farben::mitDeckkraft(akzent, mischeZahl(0.14, 0.28, atem)),
                   mischeZahl(14, 22, atem));
    p.fillPath(form, Farben::srgb(1, 1, 1, 0.03));
    p.fillPath(form, Verlauf::radial(c, 150,
                                     {Farben::mitDeckkraft(akzent, mischeZahl(0.05, 0.10, atem)),
                                      Farben::klar()}));
    QPainterPath rand;
    // Inset by half the pen's width so the 1 point line lies wholly inside the card; the radius
    // shrinks by the same half.
    rand.addRoundedRect(karte.adjusted(0.5, 0.5, -0.5, -0.5), 17.5, 17.5);
    p.setPen(QPen(
        QBrush(Verlauf::linear(karte.topLeft(), karte.bottomLeft(),
                               {Farben::srgb(1, 1, 1, 0.18), Farben::mitDeckkraft(akzent, 0.12),
                                Farben::srgb(1, 1, 1, 0.04)})),
        1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rand);

    const QRectF innen = karte.adjusted(14, 15, -14, -15);
    // The 2 points taken off are the two dividers. A feld 400 wide gives a card of 368, an inner
    // width of 340 and columns of about 112.7.
    const double spalteB = (innen.width() - 2) / 3;
    struct Spalte {
        const char* symbol;
        const char* text;
        QString wert;
        bool flamme;
    };
    // The values are multiplied by the unclamped progress, so a count may briefly run past its
    // target: 100 words at 1.03 show as 103 before settling.
    const Spalte spalten[] = {
        {"text.bubble", "stats.woerter", woerterFmt(double(werte.woerter) * an), false},
        {"clock", "stats.zeitGespart", zeitFmt(werte.sekundenGespart * an), false},
        {"flame.fill", "stats.streak", streakFmt(double(werte.streakTage) * an), true},
    };
    QFont zahl = Schrift::system(21, Schrift::Gewicht::halbfett);
    QFont beschriftung = Schrift::system(8.5, Schrift::Gewicht::halbfett);
    beschriftung.setLetterSpacing(QFont::AbsoluteSpacing, 1.3);
    const QFontMetricsF zm(zahl), bm(beschriftung);
    const double zeileH = zm.height();
    for (int i = 0; i < 3; ++i) {
        const Spalte& sp = spalten[i];
        const QRectF spalte(innen.left() + i * (spalteB + 1), innen.top(), spalteB, innen.height());
        if (i > 0) {
            const QRectF teiler(spalte.left() - 1, innen.center().y() - 17, 1, 34);
            p.fillRect(teiler, Verlauf::linear(
                                   teiler.topLeft(), teiler.bottomLeft(),
                                   {Farben::klar(), Farben::srgb(1, 1, 1, 0.12), Farben::klar()}));
        }
        const double zahlB = zm.horizontalAdvance(sp.wert);
        // Symbol 12, gap 5 and number are centred as one row: a number 40 wide makes 57, starting
        // 28.5 left of the column's middle. The width is measured anew for each frame, as the
        // digits change while counting.
        const double zeileB = 12 + 5 + zahlB;
        const double x0 = spalte.center().x() - zeileB / 2;
        const double y0 = spalte.top();
        // Symbol with its glow; the streak's flame pulses with the breath.
        const QRectF symbol(x0, y0 + (zeileH - 12) / 2, 12, 12);
        QPainterPath glut;
        glut.addEllipse(symbol.adjusted(2, 2, -2, -2));
        // Keeps the flame's scaling to the symbol and its glow; the number beside it must not
        // pulse along.
        p.save();
        if (sp.flamme) {
            const double fs = mischeZahl(1.0, 1.18, atem);
            p.translate(symbol.center());
            p.scale(fs, fs);
            p.translate(-symbol.center());
            Schatten::male(p, glut, Farben::mitDeckkraft(akzent, mischeZahl(0.4, 0.9, atem)),
                           mischeZahl(4, 9, atem));
        } else {
            Schatten::male(p, glut, Farben::mitDeckkraft(akzent, 0.5), 5);
        }
        Piktogramme::male(p, QString::fromLatin1(sp.symbol), symbol, akzent);
        p.restore();
        // The number: white fading downwards, glowing in the accent.
        QPainterPath text;
        // As a path the number can cast a glow and take a gradient. addText expects the baseline,
        // hence the ascent, and 17 is the symbol plus the gap.
        text.addText(x0 + 17, y0 + zm.ascent(), zahl, sp.wert);
        Schatten::male(p, text, Farben::mitDeckkraft(akzent, mischeZahl(0.3, 0.55, atem)),
                       mischeZahl(6, 10, atem));
        p.fillPath(text, Verlauf::linear(QPointF(0, y0), QPointF(0, y0 + zeileH),
                                         {Farben::srgb(1, 1, 1), Farben::srgb(1, 1, 1, 0.72)}));
        // Caption in capitals.
        p.setFont(beschriftung);
        p.setPen(Farben::nebentext());
        p.drawText(QRectF(spalte.left(), y0 + zeileH + 4, spalte.width(), bm.height()),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   Texte::text(QString::fromLatin1(sp.text)).toUpper());
    }
    p.restore();
}
