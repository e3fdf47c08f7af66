#pragma once

#include "Vokami/Malen/TextBlock.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

// The building blocks the demo film's scenes share: text, symbols, capsules, the orb, the
// mock window frame with its header, and the toggle. Sizes are points; every part is
// measured first and then painted at a place, so a scene can centre what it built.
namespace DemoTeile {

// The platform's standard gap between neighbours in a row or column.
inline constexpr double standardAbstand = 8;

QColor ai(int index); // aiFarben() by position
QColor weiss(double deckkraft);

// A text in one colour (or, with a gradient, coloured from leading to trailing edge).
class Text {
public:
    Text(const QString& text, const QFont& schrift, QColor farbe,
         TextBlock::Optionen optionen = {});
    QSizeF groesse() const { return block_->groesse(); }
    void male(QPainter& p, QPointF obenLinks, double deckkraft = 1) const;
    // Filled with a horizontal gradient from `von` at the leading to `bis` at the trailing edge.
    void maleVerlauf(QPainter& p, QPointF obenLinks, const QColor& von, const QColor& bis) const;

private:
    std::shared_ptr<TextBlock> block_;
    QColor farbe_;
};

// A symbol of the pictogram table at a font size, centred on a point.
double symbolKante(double schriftGroesse);
void symbol(QPainter& p, const QString& name, QPointF mitte, double schriftGroesse, QColor farbe);

void kapsel(QPainter& p, const QRectF& r, const QColor& fuellung);
// A rounded rectangle, optionally with a 1-point border drawn inside its edge.
void rundRechteck(QPainter& p, const QRectF& r, double radius, const QColor& fuellung,
                  const QColor& rand = QColor());

// The orb: a 20-point circle of the AI colours round its centre, a soft white core, and a
// glow of the third colour, strong while pulsing.
inline constexpr double orbKante = 20;
void orb(QPainter& p, QPointF mitte, bool pulsierend);

// The mock window: a header row, a rule of the AI colours, then the content, in a column
// `breite` wide with 28 points of padding on a faint rounded card.
struct Fenster {
    double breite;
    double kopfHoehe;
    double inhaltHoehe;
    static constexpr double rand = 28;
    QSizeF groesse() const;
    // Paints the card and the rule; returns where header and content go.
    struct Plaetze {
        QRectF kopf;
        QRectF inhalt;
    };
    Plaetze male(QPainter& p, QPointF obenLinks) const;
};

// The settings windows' header: a symbol and a title.
class Kopf {
public:
    Kopf(QString symbol, const QString& titel);
    QSizeF groesse() const;
    void male(QPainter& p, QPointF obenLinks) const;

private:
    QString symbol_;
    Text titel_;
};

// A toggle, 38 × 22, knob at the trailing end when on.
inline constexpr QSizeF schalterGroesse{38, 22};
void schalter(QPainter& p, QPointF obenLinks, bool an);

} // namespace DemoTeile
