/*
 * Connects the word model to the painted pill. Model signals update the word band or the capsule
 * transition, request a repaint and recheck the frame clock, all with one time value per signal.
 * Each paint then assembles a frame for the current time and hands it to LiveBoxMaler with the
 * images kept here.
 */
#include "Vokami/Overlays/Live/LiveBoxView.h"

#include "Vokami/Malen/Renderlauf.h"
#include "Vokami/Malen/Zeit.h"
#include "Vokami/Overlays/Live/LiveBoxMaler.h"
#include "Vokami/Overlays/Live/LiveBoxModel.h"

#include <QPainter>

LiveBoxView::LiveBoxView(LiveBoxModel& model, std::shared_ptr<const Kompositor> kompositor)
    : OverlayFenster(std::move(kompositor))
    , model_(model)
    , worte_(model, LiveBoxMaler::bandBreite, LiveBoxMaler::schriftGroesse, LiveBoxMaler::sichtbar)
    , kapsel_(Uebergang::Zeitkurve{Uebergang::Zeitkurve::Art::easeInOut, 0.35}, model.aktiv()) {
    setWindowTitle(QStringLiteral("Vokami Live"));
    resize(panelGroesse);
    // The view is the connection's context, so the connection ends with the window while the model
    // may live on.
    connect(&model_, &LiveBoxModel::woerterGeaendert, this, [this] {
        const double jetzt = Zeit::jetzt();
        worte_.aktualisiere(jetzt);
        update();
        pruefeTakt(jetzt);
    });
    connect(&model_, &LiveBoxModel::aktivGeaendert, this, [this] {
        const double jetzt = Zeit::jetzt();
        // Must run before setze() changes the target: only a turn from hidden to shown empties the
        // band, not a repeated activation.
        if (model_.aktiv() && !kapsel_.ziel()) worte_.leere();
        kapsel_.setze(model_.aktiv(), jetzt);
        update();
        pruefeTakt(jetzt);
    });
    // Picks up words set before the connections existed.
    worte_.aktualisiere(Zeit::jetzt());
}

void LiveBoxView::setzeDarstellung(bool aiAktiv, bool auroraAktiv) {
    worte_.setzeDarstellung(aiAktiv, auroraAktiv);
    update();
}

bool LiveBoxView::renderModus() {
    return Renderlauf::aktiv();
}

LiveBoxBild LiveBoxView::bild(double jetzt) const {
    LiveBoxBild b;
    worte_.fuelle(b, jetzt);
    b.kapsel = kapsel_.wert(jetzt);
    b.solide = renderModus() || solide();
    return b;
}

bool LiveBoxView::bewegtSich(double jetzt) const {
    // An active pill counts as moving even without new words, since the orb and aurora depend on
    // time.
    return model_.aktiv() || kapsel_.laeuft(jetzt);
}

void LiveBoxView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode overwrites the previous frame with transparency; blending transparent over it
    // would change nothing.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    LiveBoxMaler::male(p, QSizeF(size()), bild(Zeit::jetzt()), zwischen_);
}

QPainterPath LiveBoxView::opakeForm() const {
    return LiveBoxMaler::kapselForm(LiveBoxMaler::kapsel(QSizeF(size())));
}
