#pragma once

#include "Vokami/Malen/Kurven.h"
#include "Vokami/Overlays/Gemeinsam/OverlayFenster.h"
#include "Vokami/Overlays/Live/OrbPilleMaler.h"

class PegelModel;

// The orb pill's panel: the capsule with the orb and the level wave, drawn by its painter.
// Each bar springs to a new level; the ripple and the orb follow the clock. Redraws at up
// to 60 frames a second while visible.
class OrbPilleView final : public OverlayFenster {
    Q_OBJECT
public:
    OrbPilleView(PegelModel& model, std::shared_ptr<const Kompositor> kompositor);

    // A fresh content for a new show: the look chosen in the settings, the bars at rest at
    // the model's levels.
    void neuerInhalt(bool aiAktiv, bool auroraAktiv);
    int inhalte() const { return inhalte_; }
    bool aiAktiv() const { return aiAktiv_; }
    bool auroraAktiv() const { return auroraAktiv_; }

    OrbPilleMaler::Bild bild(double jetzt) const;

    static constexpr QSize panelGroesse{360, 160};
    static constexpr Kurven::Feder feder{0.24, 0.7};

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    QPainterPath opakeForm() const override;

private:
    struct Balken {
        double von = 0, ziel = 0;
        double seit = -1e300;
        double wert(double jetzt) const;
    };
    void uebernehme(double jetzt);

    PegelModel& model_;
    QList<Balken> balken_;
    bool aiAktiv_ = true;
    bool auroraAktiv_ = true;
    int inhalte_ = 0;
};
