/*
 * Paints a fixed sheet from top to bottom: the orb, a centred row of eight small icons, then two
 * large icons with labels. One running y carries the position from row to row. The sizes and gaps
 * are written out both in groesse() and in male(), so a change to one must be repeated in the
 * other or the content no longer fits its background.
 */
#include "Vokami/Panels/IconUebersicht.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Overlays/Gemeinsam/VokamiOrbPfad.h"
#include "VokamiCore/Icons/IconBolt.h"
#include "VokamiCore/Icons/IconCopy.h"
#include "VokamiCore/Icons/IconEqualizer.h"
#include "VokamiCore/Icons/IconHistory.h"
#include "VokamiCore/Icons/IconMic.h"
#include "VokamiCore/Icons/IconPower.h"
#include "VokamiCore/Icons/IconSchild.h"
#include "VokamiCore/Icons/IconShield.h"
#include "VokamiCore/Icons/IconSpark.h"
#include "VokamiCore/Icons/IconTempo.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>

namespace {

using Form = QPainterPath (*)(const QRectF&);

constexpr double polster = 24;
constexpr double zeilenAbstand = 18;

QFont beschriftungsSchrift() {
    return Schrift::system(11);
}

double labelHoehe() {
    return QFontMetricsF(beschriftungsSchrift()).height();
}

// Strokes the outline, with a glow beneath it when glutRadius is above 0. The glow is made from
// the stroke's own shape, so it follows the line and not the filled area of the path. Pen and
// brush stay changed afterwards; male() restores them at its end.
void zieheUmriss(QPainter& p, const QPainterPath& pfad, const QColor& farbe, double breite,
                 double glutDeckkraft, double glutRadius) {
    QPen stift(farbe, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    stift.setMiterLimit(10);
    if (glutRadius > 0)
        Schatten::male(p, QPainterPathStroker(stift).createStroke(pfad),
                       Farben::mitDeckkraft(farbe, glutDeckkraft), glutRadius);
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    p.drawPath(pfad);
}

} // namespace

IconUebersicht::IconUebersicht(QColor cyan, QWidget* parent)
    : QWidget(parent)
    , cyan_(cyan) {
    // toSize() rounds to the nearest integer, so the extra point keeps the widget from being
    // smaller than the sheet: a width of 368 gives 369.
    resize(groesse().toSize() + QSize(1, 1));
}

QSizeF IconUebersicht::groesse() {
    // Eight icons of 26 with seven gaps of 16 make 320, or 368 with the padding on both sides.
    const double breite = 8 * 26 + 7 * 16;
    const double hoehe = 40 + zeilenAbstand + 26 + zeilenAbstand + 60 + 6 + labelHoehe();
    return {breite + 2 * polster, hoehe + 2 * polster};
}

void IconUebersicht::male(QPainter& p, QPointF mitte, const QColor& cyan) {
    const QSizeF g = groesse();
    const QRectF flaeche(mitte.x() - g.width() / 2, mitte.y() - g.height() / 2, g.width(),
                         g.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(flaeche, Farben::srgb(0.06, 0.06, 0.06));
    double y = flaeche.top() + polster;
    const double mx = flaeche.center().x();
    zieheUmriss(p, VokamiOrbPfad::pfad(QRectF(mx - 20, y, 40, 40)), cyan, 2, 1.0, 6);
    y += 40 + zeilenAbstand;
    const Form klein[] = {&IconMic::path,       &IconBolt::path,   &IconSpark::path,
                          &IconEqualizer::path, &IconShield::path, &IconPower::path,
                          &IconCopy::path,      &IconHistory::path};
    // Starts half the row's 320 points left of the middle. The 8 and 7 here must match the number
    // of entries in klein, or the row sits off centre.
    double x = mx - (8 * 26 + 7 * 16) / 2.0;
    for (Form f : klein) {
        zieheUmriss(p, f(QRectF(x, y, 26, 26)), cyan, 1.9, 0, 0);
        x += 26 + 16;
    }
    y += 26 + zeilenAbstand;
    struct Gross {
        Form form;
        const char* label;
    };
    const Gross gross[] = {{&IconSchild::path, "DSGVO"}, {&IconTempo::path, "Fast"}};
    const QFont schrift = beschriftungsSchrift();
    const QFontMetricsF m(schrift);
    // Two columns 40 apart, each as wide as its wider child.
    double breiten[2];
    for (int i = 0; i < 2; ++i)
        breiten[i] = std::max(60.0, m.horizontalAdvance(QString::fromLatin1(gross[i].label)));
    // With both labels narrower than 60 the pair is 160 wide, so the icon centres lie 50 to the
    // left and right of the middle. A wider label widens its column and shifts both.
    x = mx - (breiten[0] + 40 + breiten[1]) / 2;
    for (int i = 0; i < 2; ++i) {
        const double cx = x + breiten[i] / 2;
        zieheUmriss(p, gross[i].form(QRectF(cx - 30, y, 60, 60)), cyan, 2, 0.6, 5);
        p.setFont(schrift);
        p.setPen(cyan);
        // The label begins 66 below the icon's top: 60 for the icon and the gap of 6 that
        // groesse() counts too.
        p.drawText(QRectF(cx - breiten[i] / 2, y + 66, breiten[i], labelHoehe()),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromLatin1(gross[i].label));
        x += breiten[i] + 40;
    }
    p.restore();
}

void IconUebersicht::paintEvent(QPaintEvent*) {
    QPainter p(this);
    male(p, QRectF(rect()).center(), cyan_);
}
