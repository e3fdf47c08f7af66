#pragma once

#include "Vokami/Overlays/Gemeinsam/OverlayFenster.h"
#include "VokamiCore/Verarbeitung/WortDiff.h"

#include <QColor>

// The diff panel's content: the card with the (already shortened) segments, sized to fit
// them. It draws once per change; nothing in it moves.
class DiffBoxView final : public OverlayFenster {
    Q_OBJECT
public:
    explicit DiffBoxView(std::shared_ptr<const Kompositor> kompositor);

    void setzeInhalt(QList<WortDiff::Segment> segmente, QColor akzent);
    const QList<WortDiff::Segment>& segmente() const { return segmente_; }
    // The size the content needs (card, shadow room; at least 320 × 120).
    QSize passendeGroesse() const;

    // Whether a render run asks for the still, solid card (see Renderlauf).
    static bool renderModus();

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    QPainterPath opakeForm() const override;
    bool bewegtSich(double) const override { return false; }

private:
    QList<WortDiff::Segment> segmente_;
    QColor akzent_;
};
