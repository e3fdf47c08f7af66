/*
 * Turns the HUD model's state into frames. A change signal runs uebernehme, which gives the four
 * transitions their new targets and keeps the texts to show; paintEvent asks bild for the values
 * of the moment and hands them to the painter. bild starts from standbild, so the rule for what
 * shows stands both there and in uebernehme, and the two must agree: success hides an error, and
 * either hides the lock.
 */
#include "Vokami/Overlays/HUD/HUDView.h"

#include "Vokami/Malen/Zeit.h"
#include "Vokami/Overlays/HUD/HUDMaler.h"
#include "Vokami/Overlays/HUD/HUDModel.h"

#include <QPainter>

namespace {
using Zk = Uebergang::Zeitkurve;
} // namespace

HUDView::HUDView(HUDModel& model, std::shared_ptr<const Kompositor> kompositor)
    : OverlayFenster(std::move(kompositor))
    , model_(model)
    , viz_(Zk{Zk::Art::easeInOut, 0.3})
    , erfolg_(Kurven::Feder{0.45, 0.68})
    , fehler_(Zk{Zk::Art::easeInOut, 0.25})
    , sperre_(Zk{Zk::Art::easeInOut, 0.25}) {
    setWindowTitle(QStringLiteral("Vokami HUD"));
    connect(&model_, &HUDModel::geaendert, this, [this] { uebernehme(Zeit::jetzt()); });
    // Takes over the state the model already has, as the signal only reports later changes.
    uebernehme(Zeit::jetzt());
}

void HUDView::uebernehme(double jetzt) {
    const bool erfolg = model_.erfolg().has_value();
    const bool fehler = !erfolg && model_.fehler().has_value();
    if (erfolg) erfolgText_ = *model_.erfolg();
    if (fehler) fehlerText_ = *model_.fehler();
    viz_.setze(model_.zustand() != AppZustand::idle, jetzt);
    // A recording takes the toast away at once: its level display is what the user needs.
    if (!erfolg && model_.zustand() == AppZustand::aufnehmend)
        erfolg_.springe(false);
    else
        erfolg_.setze(erfolg, jetzt);
    fehler_.setze(fehler, jetzt);
    sperre_.setze(!erfolg && !fehler && model_.gesperrt(), jetzt);
    // The optional styles cost more per frame: they move at half the default look's rate.
    setzeBildrate(model_.stil() == HUDStil::energie ? 60 : 30);
    update();
    pruefeTakt(jetzt);
}

bool HUDView::bewegtSich(double jetzt) const {
    return model_.zustand() != AppZustand::idle || viz_.laeuft(jetzt) || erfolg_.laeuft(jetzt) ||
           fehler_.laeuft(jetzt) || sperre_.laeuft(jetzt);
}

HUDBild HUDView::bild(double jetzt) const {
    // The model's picture at rest, with the transitions where they are now; a text stays
    // while it fades out after the model let go of it.
    HUDBild b = standbild(model_, jetzt, solide());
    // These replace standbild's end values. Once the model has dropped its success text, standbild
    // gives an empty string at 0, and the line below puts the kept text back at, say, 0.4.
    b.vizDeckkraft = viz_.wert(jetzt);
    b.erfolg = {erfolgText_, erfolg_.wert(jetzt)};
    b.fehler = {fehlerText_, fehler_.wert(jetzt)};
    b.sperre = sperre_.wert(jetzt);
    return b;
}

HUDBild HUDView::standbild(const HUDModel& model, double t, bool solide) {
    const bool erfolg = model.erfolg().has_value();
    const bool fehler = !erfolg && model.fehler().has_value();
    HUDBild b;
    b.vizAktiv = model.zustand() != AppZustand::idle;
    b.vizDeckkraft = b.vizAktiv ? 1 : 0;
    b.stil = model.stil();
    b.palette = model.palette();
    b.progress = model.morphWert(t);
    b.level = double(model.aktuellerPegel);
    b.t = t;
    b.groesse = model.groesse();
    b.erfolg = {erfolg ? *model.erfolg() : QString(), erfolg ? 1.0 : 0.0};
    b.fehler = {fehler ? *model.fehler() : QString(), fehler ? 1.0 : 0.0};
    b.sperre = !erfolg && !fehler && model.gesperrt() ? 1 : 0;
    b.solide = solide;
    return b;
}

void HUDView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source overwrites the old pixels with clear ones; under SourceOver a transparent fill would
    // change nothing and the last frame would show through.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    HUDMaler::male(p, QSizeF(size()), bild(Zeit::jetzt()), zwischen_);
}

// Takes the window size and model scale that the painted frame also uses; with other values the
// shape would not fit the drawing.
QPainterPath HUDView::opakeForm() const {
    return HUDMaler::opakeForm(QSizeF(size()), model_.groesse());
}
