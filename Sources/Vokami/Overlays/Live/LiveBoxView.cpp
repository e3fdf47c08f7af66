#include "Vokami/Overlays/Live/LiveBoxView.h"

#include "Vokami/Malen/Renderlauf.h"
#include "Vokami/Malen/Zeit.h"
#include "Vokami/Overlays/Live/LiveBoxMaler.h"
#include "Vokami/Overlays/Live/LiveBoxModel.h"

#include <QPainter>

LiveBoxView::LiveBoxView(LiveBoxModel& model, std::shared_ptr<const Kompositor> kompositor)
    : OverlayFenster(std::move(kompositor))
    , model_(model)
    , verlauf_(LiveBoxMaler::bandBreite, LiveBoxMaler::schriftGroesse)
    , kapsel_(Uebergang::Zeitkurve{Uebergang::Zeitkurve::Art::easeInOut, 0.35}, model.aktiv()) {
    setWindowTitle(QStringLiteral("Vokami Live"));
    resize(panelGroesse);
    connect(&model_, &LiveBoxModel::woerterGeaendert, this, [this] {
        const double jetzt = Zeit::jetzt();
        verlauf_.aktualisiere(tail(), jetzt);
        update();
        pruefeTakt(jetzt);
    });
    connect(&model_, &LiveBoxModel::aktivGeaendert, this, [this] {
        const double jetzt = Zeit::jetzt();
        if (model_.aktiv() && !kapsel_.ziel()) verlauf_.leere();
        kapsel_.setze(model_.aktiv(), jetzt);
        update();
        pruefeTakt(jetzt);
    });
    verlauf_.aktualisiere(tail(), Zeit::jetzt());
}

void LiveBoxView::setzeDarstellung(bool aiAktiv, bool auroraAktiv) {
    aiAktiv_ = aiAktiv;
    auroraAktiv_ = auroraAktiv;
    update();
}

bool LiveBoxView::renderModus() {
    return Renderlauf::aktiv();
}

QList<LiveBoxModel::Wort> LiveBoxView::tail() const {
    const auto& w = model_.woerter();
    const qsizetype n = std::min<qsizetype>(w.size(), LiveBoxMaler::sichtbar);
    return w.mid(w.size() - n);
}

LiveBoxBild LiveBoxView::bild(double jetzt) const {
    LiveBoxBild b;
    b.kapsel = kapsel_.wert(jetzt);
    b.woerter = verlauf_.eintraege(jetzt);
    b.leer = model_.woerter().isEmpty();
    b.zeit = jetzt;
    b.aiAktiv = aiAktiv_;
    b.auroraAktiv = auroraAktiv_;
    b.solide = renderModus() || solide();
    return b;
}

bool LiveBoxView::bewegtSich(double jetzt) const {
    return model_.aktiv() || kapsel_.laeuft(jetzt);
}

void LiveBoxView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    LiveBoxMaler::male(p, QSizeF(size()), bild(Zeit::jetzt()), zwischen_);
}

QPainterPath LiveBoxView::opakeForm() const {
    return LiveBoxMaler::kapselForm(LiveBoxMaler::kapsel(QSizeF(size())));
}
