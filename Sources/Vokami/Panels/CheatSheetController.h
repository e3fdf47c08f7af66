#pragma once

#include "Vokami/Panels/SchwebePanelSteuerung.h"

class CheatSheetView;

// The floating cheat sheet (540 × 680, card 440 × 580; Escape hides it, clicks elsewhere
// do not). Main thread.
class CheatSheetController : public SchwebePanelSteuerung {
    Q_OBJECT
public:
    explicit CheatSheetController(std::shared_ptr<const Kompositor> kompositor,
                                  QObject* parent = nullptr);
    ~CheatSheetController() override;

    CheatSheetView* view() const;

protected:
    std::unique_ptr<QWidget> baueInhalt() override;

private:
    std::shared_ptr<const Kompositor> kompositor_;
};
