#pragma once

#include "Vokami/Malen/Uebergang.h"
#include "Vokami/Overlays/Gemeinsam/OverlayFenster.h"
#include "Vokami/Overlays/Live/LiveWorte.h"
#include "Vokami/Overlays/Live/NotchInselMaler.h"

class LiveBoxModel;

// The island's panel, hung from the top edge of the primary screen (there is no camera
// housing to hug on these screens: it sits at the top centre). Each new content starts
// closed and springs open; redraws at up to 60 frames a second while visible.
class NotchInselView final : public OverlayFenster {
    Q_OBJECT
public:
    NotchInselView(LiveBoxModel& model, std::shared_ptr<const Kompositor> kompositor);

    // A fresh content for a new show: the look chosen in the settings, no words, closed
    // and opening from now on.
    void neuerInhalt(bool aiAktiv, bool auroraAktiv);
    int inhalte() const { return inhalte_; }
    bool aiAktiv() const { return worte_.aiAktiv(); }
    bool auroraAktiv() const { return worte_.auroraAktiv(); }

    // Centres the panel horizontally on the primary screen's full geometry with its top
    // edge on the screen's top edge. Without a screen the position stays.
    void platziereOben();
    static QPoint position(const QRect& schirm, QSize groesse);

    NotchInselMaler::Bild bild(double jetzt) const;

    static constexpr QSize panelGroesse{560, 90};
    static constexpr Kurven::Feder feder{0.5, 0.72};

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    QPainterPath opakeForm() const override;

private:
    LiveWorte worte_;
    int inhalte_ = 0;
    Uebergang offen_;
};
