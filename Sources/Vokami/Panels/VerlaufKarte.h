#pragma once

#include "VokamiCore/Verlauf/VerlaufEintrag.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// One history entry as a card of the history window: kind and time, four small buttons
// (learn a word, insert the raw transcript, copy, insert), the result, what was said when
// it differs, and while open the word row. Layout and painting only; the window keeps the
// card's view state and handles the clicks.
namespace VerlaufKarte {

// The three pieces of view state a card has, as long as its entry is listed.
struct Zustand {
    bool vokOffen = false;
    bool gelernt = false;
    QString vokText;
};

enum class Knopf { lernen, rohtext, kopieren, einfuegen, hinzufuegen };

// Where things lie in a card whose top-left corner is (0, 0).
struct Layout {
    QSizeF groesse;
    QRectF lernen, kopieren, einfuegen;
    std::optional<QRectF> rohtext;
    // The word row (field and add button or confirmation), when open.
    std::optional<QRectF> feld;
    std::optional<QRectF> hinzufuegen;
    std::optional<QRectF> knopf(Knopf k) const;
};

// The label of a kind, in capitals, and its colour.
QString artLabel(const QString& art);
QColor artFarbe(const QString& art);
// The raw-text button: a dictation whose raw transcript differs from its result.
bool hatRohtextKnopf(const VerlaufEintrag& e);
// The raw-transcript line: any kind whose raw transcript differs.
bool zeigtGesagt(const VerlaufEintrag& e);
// The tooltip key of a button.
QString hilfeSchluessel(Knopf k);

Layout layout(const VerlaufEintrag& e, const Zustand& z, double breite);
// hover: the button under the pointer, drawn brightened, with its badge left to the caller.
void male(QPainter& p, QPointF ort, const VerlaufEintrag& e, const Zustand& z, const Layout& l,
          bool hervor, const QColor& akzent, std::optional<Knopf> hover);

} // namespace VerlaufKarte
