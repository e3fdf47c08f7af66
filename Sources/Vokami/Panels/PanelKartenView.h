#pragma once

#include "Vokami/Panels/PanelKarte.h"

#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

// The widget of a panel card (achievements, cheat sheet): the pointer on the card is
// handled here once for every card (PanelKarte::Steuerung), and so are the close button's
// place and the solid look. The card says where its header and close button lie and hands
// out the parts of its picture these change. Main thread.
class PanelKartenView : public QWidget {
    Q_OBJECT
public:
    // The close button was clicked; does nothing until the owner sets it.
    std::function<void()> onSchliessen = [] {};

    std::optional<QRectF> schliessenKnopf() const { return flaechen().schliessen; }
    // Draw opaque (no compositor); a still card always is.
    void setzeSolide(bool solide);

protected:
    explicit PanelKartenView(QWidget* parent);

    // The parts of the card's picture the pointer and the look change.
    struct Zustand {
        bool still;
        bool& solide;
        bool& hoverSchliessen;
        double& scroll;
    };

    void mousePressEvent(QMouseEvent* ereignis) final;
    void mouseMoveEvent(QMouseEvent* ereignis) final;
    void mouseReleaseEvent(QMouseEvent* ereignis) final;
    void wheelEvent(QWheelEvent* ereignis) final;
    void leaveEvent(QEvent* ereignis) final;

private:
    virtual PanelKarte::Steuerung::Flaechen flaechen() const = 0;
    virtual Zustand zustand() = 0;

    PanelKarte::Steuerung steuerung_;
};
