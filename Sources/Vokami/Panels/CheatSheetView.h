#pragma once

#include "Vokami/Panels/CheatSheetMaler.h"
#include "Vokami/Panels/PanelKartenView.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

// The content of the cheat-sheet panel: the manual's examples in the run's interface
// language, read afresh at every paint. The close button leaves through onSchliessen,
// which does nothing until the owner sets it. Built without showing it is in its final
// state, so it can be painted offscreen. Main thread.
class CheatSheetView : public PanelKartenView {
    Q_OBJECT
public:
    explicit CheatSheetView(QWidget* parent = nullptr);
    ~CheatSheetView() override;

    const CheatSheetMaler::Bild& bild() const { return bild_; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;

private:
    PanelKarte::Steuerung::Flaechen flaechen() const override;
    Zustand zustand() override;
    CheatSheetMaler::Bild bild_;
    double eingangStart_ = -1e9;
    QTimer takt_;
};
