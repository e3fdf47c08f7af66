/*
 * Turns level changes into moving bars: the model's signal retargets the springs in uebernehme(),
 * and each paint samples them through bild() at one time and passes the result to the painter. The
 * model is held by reference, so it has to outlive the view's use of it.
 */
#include "Vokami/Overlays/Live/OrbPilleView.h"

#include "Vokami/Malen/Zeit.h"
#include "Vokami/Overlays/Live/LiveBoxMaler.h"
#include "Vokami/Overlays/Live/LiveBoxView.h"
#include "Vokami/Overlays/Live/PegelModel.h"

#include <QPainter>

OrbPilleView::OrbPilleView(PegelModel& model, std::shared_ptr<const Kompositor> kompositor)
    : OverlayFenster(std::move(kompositor))
    , model_(model) {
    setWindowTitle(QStringLiteral("Vokami Live"));
    resize(panelGroesse);
    connect(&model_, &PegelModel::werteGeaendert, this, [this] {
        uebernehme(Zeit::jetzt());
        update();
    });
    // Gives the view one bar per level before its first show. It counts as a content too, so
    // inhalte_ is already 1 after construction.
    neuerInhalt(true, true);
}

double OrbPilleView::Balken::wert(double jetzt) const {
    // Going from 0.2 to 0.8, a bar stands at 0.5 when the spring gives 0.5; a spring value above 1
    // carries it past the target.
    return von + (ziel - von) * feder.wert(jetzt - seit);
}

void OrbPilleView::neuerInhalt(bool aiAktiv, bool auroraAktiv) {
    aiAktiv_ = aiAktiv;
    auroraAktiv_ = auroraAktiv;
    balken_.clear();
    for (double v : model_.werte())
        balken_.append({v, v, -1e300});
    ++inhalte_;
    update();
}

void OrbPilleView::uebernehme(double jetzt) {
    const QList<double>& werte = model_.werte();
    balken_.resize(werte.size());
    for (qsizetype i = 0; i < werte.size(); ++i) {
        Balken& b = balken_[i];
        // An unchanged target keeps its start time; resetting it would start a running spring over
        // at each push.
        if (b.ziel == werte[i]) continue;
        // A new level springs on from where the bar stands now.
        b = {b.wert(jetzt), werte[i], jetzt};
    }
}

OrbPilleMaler::Bild OrbPilleView::bild(double jetzt) const {
    OrbPilleMaler::Bild b;
    for (const Balken& balken : balken_)
        b.balken.append(balken.wert(jetzt));
    b.zeit = jetzt;
    b.aiAktiv = aiAktiv_;
    b.auroraAktiv = auroraAktiv_;
    b.solide = LiveBoxView::renderModus() || solide();
    return b;
}

void OrbPilleView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    OrbPilleMaler::male(p, QSizeF(size()), bild(Zeit::jetzt()));
}

QPainterPath OrbPilleView::opakeForm() const {
    // The fixed count gives the same capsule as male() draws, because bild() yields one bar per
    // model level.
    return LiveBoxMaler::kapselForm(OrbPilleMaler::kapsel(QSizeF(size()), PegelModel::anzahl));
}
