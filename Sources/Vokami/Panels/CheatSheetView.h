#pragma once

#include "Vokami/Panels/CheatSheetMaler.h"
#include "Vokami/Panels/PanelKarte.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

// The content of the cheat-sheet panel: the manual's examples in the run's interface
// language, read afresh at every paint. The close button leaves through onSchliessen,
// which does nothing until the owner sets it. Built without showing it is in its final
// state, so it can be painted offscreen. Main thread.
class CheatSheetView : public QWidget {
    Q_OBJECT
public:
    explicit CheatSheetView(QWidget* parent = nullptr);
    ~CheatSheetView() override;

    std::function<void()> onSchliessen = [] {};

    const CheatSheetMaler::Bild& bild() const { return bild_; }
    std::optional<QRectF> schliessenKnopf() const;
    void setzeSolide(bool solide);

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void wheelEvent(QWheelEvent* ereignis) override;
    void leaveEvent(QEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;

private:
    PanelKarte::Steuerung::Flaechen flaechen() const;
    CheatSheetMaler::Bild bild_;
    double eingangStart_ = -1e9;
    PanelKarte::Steuerung steuerung_;
    QTimer takt_;
};
