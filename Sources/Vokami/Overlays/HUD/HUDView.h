#pragma once

#include "Vokami/Malen/Uebergang.h"
#include "Vokami/Overlays/Gemeinsam/OverlayFenster.h"
#include "Vokami/Overlays/HUD/HUDBild.h"
#include "Vokami/Overlays/HUD/HUDMaler.h"

class HUDModel;

// The HUD window's content: draws the model through the HUD painter. It keeps only the
// start times of its transitions; the level visualisation is redrawn while a dictation runs
// or a transition moves, and not at all otherwise: at up to 60 frames a second in the
// default look, 30 in the other styles.
class HUDView final : public OverlayFenster {
    Q_OBJECT
public:
    HUDView(HUDModel& model, std::shared_ptr<const Kompositor> kompositor);

    // The frame at a time (seconds since 2001-01-01 UTC).
    HUDBild bild(double jetzt) const;
    // The frame of a model with every transition at its end, at animation time t (the
    // render harness's still; nothing moves between two calls).
    static HUDBild standbild(const HUDModel& model, double t, bool solide);

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    bool bewegtSich(double jetzt) const override;
    QPainterPath opakeForm() const override;

private:
    void uebernehme(double jetzt);

    HUDModel& model_;
    Uebergang viz_;
    Uebergang erfolg_;
    Uebergang fehler_;
    Uebergang sperre_;
    QString erfolgText_;
    QString fehlerText_;
    HUDMaler::Zwischenbilder zwischen_;
};
