#pragma once

#include "Vokami/Malen/Uebergang.h"
#include "Vokami/Overlays/Gemeinsam/OverlayFenster.h"
#include "Vokami/Overlays/Live/LiveBoxBild.h"
#include "Vokami/Overlays/Live/LiveBoxMaler.h"
#include "Vokami/Overlays/Live/LiveWorte.h"

class LiveBoxModel;

// The pill's panel content: the capsule with orb and the newest words, drawn by the pill
// painter. While the model is active (and while the capsule fades) it redraws at up to 60
// frames a second; otherwise it draws nothing and runs no timer.
class LiveBoxView final : public OverlayFenster {
    Q_OBJECT
public:
    LiveBoxView(LiveBoxModel& model, std::shared_ptr<const Kompositor> kompositor);

    void setzeDarstellung(bool aiAktiv, bool auroraAktiv);
    bool aiAktiv() const { return worte_.aiAktiv(); }
    bool auroraAktiv() const { return worte_.auroraAktiv(); }

    // The frame at a time (seconds since 2001-01-01 UTC).
    LiveBoxBild bild(double jetzt) const;

    // Whether a render run asks for the still, solid capsule (see Renderlauf).
    static bool renderModus();

    static constexpr QSize panelGroesse{680, 200};

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    bool bewegtSich(double jetzt) const override;
    QPainterPath opakeForm() const override;

private:
    LiveBoxModel& model_;
    LiveWorte worte_;
    Uebergang kapsel_;
    LiveBoxMaler::Zwischenbilder zwischen_;
};
