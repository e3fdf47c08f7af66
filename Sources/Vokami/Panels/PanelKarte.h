#pragma once

#include "Vokami/Panels/HandZieher.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

class QMouseEvent;
class QPainter;
class QWheelEvent;
class QWidget;

// What the achievements and cheat-sheet cards share: a 50-point header with a close
// button (none on a still card), the entrance, the glass card, and the pointer on it.
namespace PanelKarte {

constexpr double kopfHoehe = 50;

QRectF kopf(const QRectF& karte);
std::optional<QRectF> schliessen(const QRectF& kopf, bool still);

// Fades, lifts and grows what p paints next in from the card's bottom centre, as the card
// enters (eingang 0 … 1).
void stelleEingang(QPainter& p, const QRectF& karte, double eingang);

// Fades, lifts and grows the card in from its bottom centre and paints its glass; what
// is painted while this lives is clipped to the card. eingang runs from 0 to 1; bereich is
// the part of the window being repainted (empty: all), so a repaint inside the card
// leaves its shadow as it is.
class Buehne {
public:
    Buehne(QPainter& p, const QRectF& karte, double eingang, bool solide,
           const QRectF& bereich = {});
    ~Buehne();
    Buehne(const Buehne&) = delete;
    Buehne& operator=(const Buehne&) = delete;

private:
    QPainter& p_;
};

// The close cross, lit under the pointer, and the header's bottom rule.
void maleKopfRand(QPainter& p, const QRectF& karte, const QRectF& kopf,
                  const std::optional<QRectF>& schliessen, bool hover);
// The close button's badge; painted last, outside the card's clip.
void maleSchliessenHinweis(QPainter& p, const std::optional<QRectF>& schliessen, bool hover,
                           QSizeF fenster);

// The pointer on a card: the header drags the window, the close button lights under the
// pointer and closes on release, the wheel scrolls. The view keeps its picture; each call
// changes only what it is given and says whether the view must repaint.
class Steuerung {
public:
    struct Flaechen {
        QRectF kopf;
        std::optional<QRectF> schliessen;
        double maxScroll = 0;
    };
    template <class Layout> static Flaechen aus(const Layout& l) {
        return {l.kopf, l.schliessen, l.maxScroll};
    }

    void druecke(QWidget& w, const QMouseEvent& e, const Flaechen& f, bool still);
    bool bewege(QWidget& w, const QMouseEvent& e, const Flaechen& f, bool& hover);
    // True when the close button was clicked.
    bool lasse(const QMouseEvent& e, const Flaechen& f);
    bool rolle(QWheelEvent& e, const Flaechen& f, bool still, double& scroll);
    bool verlasse(bool& hover);

private:
    HandZieher zieher_;
};

} // namespace PanelKarte
