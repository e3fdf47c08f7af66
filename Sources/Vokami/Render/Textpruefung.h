#pragma once

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QFont;
class QPainter;
class QWidget;

// Finds text a surface cannot show whole, by painting it into a device that records every
// run of glyphs instead of pixels: a run wider than the box its painter clips to, or
// higher than it (a label or a painted caption too small for its text, cut off with no
// "…"), and characters that no installed font has (drawn as empty boxes). A line half
// scrolled out of a list is not a finding, nor is text in text fields, which scrolls
// inside them.
namespace Textpruefung {

struct Befund {
    enum class Art { abgeschnitten, fehlendesZeichen };
    Art art;
    QString text;
    QString wo;     // the widget class and object name, or the painter's name
    QRectF textBox; // the glyph run, in the coordinates of the widget or canvas
    QRectF box;     // the box the painter clipped to
    QString beschreibung() const;
};

// A run of glyphs as it was painted: one line of a text, or a part of a line in one font.
struct Lauf {
    QString text;
    QString wo;
};

// Paints the widget and every visible descendant, each on its own at its laid-out size,
// also those scrolled out of view. gemalt, when given, gets every run painted.
QList<Befund> pruefe(QWidget& wurzel, QList<Lauf>* gemalt = nullptr);
// Runs maler on a canvas of that size (96 dpi).
QList<Befund> pruefe(QSize groesse, const QString& name,
                     const std::function<void(QPainter&)>& maler, QList<Lauf>* gemalt = nullptr);

// How a finding names a widget: its class and object name.
QString name(const QWidget* w);

// Whether every character of the text has a glyph in the font or its fallbacks.
bool alleZeichenDa(const QString& text, const QFont& schrift);

} // namespace Textpruefung
