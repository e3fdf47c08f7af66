/*
 * Feeds the island's painter: the words taken from the model and a closed-to-open transition are
 * sampled at one clock time per paint and handed over as a single frame. A model change first
 * updates the words at the current time and then asks for a repaint, while bild() reads both
 * without changing them. neuerInhalt() has to run for each show, since nothing else here restarts
 * the opening.
 */
#include "Vokami/Overlays/Live/NotchInselView.h"

#include "Vokami/Malen/Zeit.h"
#include "Vokami/Overlays/Live/InselForm.h"
#include "Vokami/Overlays/Live/LiveBoxModel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

NotchInselView::NotchInselView(LiveBoxModel& model, std::shared_ptr<const Kompositor> kompositor)
    : OverlayFenster(std::move(kompositor))
    , worte_(model, NotchInselMaler::bandBreite, NotchInselMaler::schriftGroesse,
             NotchInselMaler::sichtbar)
    , offen_(feder, false) {
    setWindowTitle(QStringLiteral("Vokami Live"));
    resize(panelGroesse);
    connect(&model, &LiveBoxModel::woerterGeaendert, this, [this] {
        worte_.aktualisiere(Zeit::jetzt());
        update();
    });
}

void NotchInselView::neuerInhalt(bool aiAktiv, bool auroraAktiv) {
    worte_.setzeDarstellung(aiAktiv, auroraAktiv);
    worte_.leere();
    worte_.aktualisiere(Zeit::jetzt());
    // The jump to closed comes first, so the opening starts from there even if the island still
    // stood open from the last show.
    offen_.springe(false);
    offen_.setze(true, Zeit::jetzt());
    ++inhalte_;
    update();
}

QPoint NotchInselView::position(const QRect& schirm, QSize groesse) {
    // A screen need not start at 0: with x = 1920 and width 2560 the centre is 3200, and a panel
    // 560 wide lands at 2920.
    const double mitteX = schirm.x() + schirm.width() / 2.0;
    return {int(std::lround(mitteX - groesse.width() * 0.5)), schirm.y()};
}

void NotchInselView::platziereOben() {
    resize(panelGroesse);
    if (const QScreen* schirm = QGuiApplication::primaryScreen())
        move(position(schirm->geometry(), panelGroesse));
}

NotchInselMaler::Bild NotchInselView::bild(double jetzt) const {
    NotchInselMaler::Bild b;
    worte_.fuelle(b, jetzt);
    b.offen = offen_.wert(jetzt);
    return b;
}

void NotchInselView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode replaces the old pixels; a transparent fill in SourceOver would leave them as
    // they are.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    NotchInselMaler::male(p, QSizeF(size()), bild(Zeit::jetzt()));
}

QPainterPath NotchInselView::opakeForm() const {
    // Without a compositor the panel is clipped to the open island.
    return InselForm{}.pfad(NotchInselMaler::insel(QSizeF(size()), 1));
}
