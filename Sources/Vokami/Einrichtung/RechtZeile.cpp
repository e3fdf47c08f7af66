/*
 * Builds a row of status mark, text column and button once, then refills it from a
 * Rechtestand::Zeile as often as the owner likes. setze() keeps a copy of that row and derives the
 * label texts, their visibility and the button from it. The mark's painter and the button's click
 * handler read the kept copy when they run, so neither needs setting up again after a change. The
 * look is fixed at construction and decides sizes, fonts and the card's tint.
 */
#include "Vokami/Einrichtung/RechtZeile.h"

#include "Vokami/Einrichtung/EinrichtungStil.h"
#include "Vokami/Einrichtung/Malfeld.h"
#include "Vokami/Malen/Farben.h"
#include "VokamiCore/Texte/Texte.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// The window look takes 12 points of margin and a 20-point mark, the wizard look 11 and 18. The
// explanation, detail and hint share one font size per look and differ by colour.
RechtZeile::RechtZeile(const QString& titelSchluessel, const QString& textSchluessel,
                       Aussehen aussehen, QWidget* parent)
    : QWidget(parent)
    , aussehen_(aussehen) {
    const bool fenster = aussehen == Aussehen::fenster;
    const int inset = fenster ? 12 : 11;
    const int symbol = fenster ? 20 : 18;

    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(inset, inset, inset, inset);
    reihe->setSpacing(fenster ? 12 : 11);

    // Reads zeile_.ok at paint time, so after a change setze() has nothing to do for the mark but
    // ask for a repaint.
    symbol_ = new Malfeld(QSize(symbol, symbol), [this](QPainter& p, const QRectF& r) {
        EinrichtungStil::maleStatus(p, r, zeile_.ok);
    });
    reihe->addWidget(symbol_, 0, Qt::AlignVCenter);

    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(1);
    titel_ = new QLabel(Texte::text(titelSchluessel), this);
    EinrichtungStil::zeile(titel_, fenster ? 13 : 12, Qt::white, fenster);
    text_ = new QLabel(Texte::text(textSchluessel), this);
    EinrichtungStil::zeile(text_, fenster ? 11 : 10.5, EinrichtungStil::sekundaer());
    detail_ = new QLabel(this);
    EinrichtungStil::zeile(detail_, fenster ? 11 : 10.5, Farben::srgb(0.8, 0.82, 0.86));
    hinweis_ = new QLabel(this);
    EinrichtungStil::zeile(hinweis_, fenster ? 11 : 10.5, Farben::srgb(1.0, 0.78, 0.4));
    spalte->addWidget(titel_);
    spalte->addWidget(text_);
    spalte->addWidget(detail_);
    spalte->addWidget(hinweis_);
    // Stretch 1 hands the spare width to the texts; the mark and the button keep their own size.
    reihe->addLayout(spalte, 1);

    knopf_ = new QPushButton(this);
    EinrichtungStil::knopf(knopf_, false, Qt::white);
    knopf_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Both beiAktion and the action are looked up at the click: the owner may assign the callback
    // after construction, and the action is that of the latest setze().
    connect(knopf_, &QPushButton::clicked, this, [this] { beiAktion(zeile_.aktion); });
    reihe->addWidget(knopf_, 0, Qt::AlignVCenter);

    // Brings labels and button in line with the default row before the owner supplies a real one.
    // It has to come last, as setze() uses the labels, the mark, the button and the layout.
    setze(zeile_);
}

// There is no default branch, so a compiler can warn when a new hint lacks its text; until it has
// one, such a hint falls through to the empty string.
QString RechtZeile::hinweisText(Rechtestand::Hinweis hinweis) {
    switch (hinweis) {
    case Rechtestand::Hinweis::keinTonPanel:
        return Texte::text(QStringLiteral("onb.mikro.keinPanel"));
    case Rechtestand::Hinweis::keinTonServer:
        return Texte::text(QStringLiteral("onb.mikro.keinServer"));
    case Rechtestand::Hinweis::keinLesebus:
        return Texte::text(QStringLiteral("onb.lesen.keinBus"));
    case Rechtestand::Hinweis::lesenGescheitert:
        return Texte::text(QStringLiteral("onb.lesen.gescheitert"));
    case Rechtestand::Hinweis::x11Sitzung:
        return Texte::text(QStringLiteral("onb.bedienung.wayland"));
    case Rechtestand::Hinweis::nichtUnterWayland:
        return Texte::text(QStringLiteral("onb.nichtUnterWayland"));
    case Rechtestand::Hinweis::neustartNoetig:
        return Texte::text(QStringLiteral("onb.lesen.neustart"));
    case Rechtestand::Hinweis::keiner:
        break;
    }
    return {};
}

void RechtZeile::setze(const Rechtestand::Zeile& zeile) {
    zeile_ = zeile;
    detail_->setText(zeile.detail);
    detail_->setVisible(!zeile.detail.isEmpty());
    hinweis_->setText(hinweisText(zeile.hinweis));
    // Decided by the hint itself, not by its text: a hint whose text came back empty would still
    // take up a line.
    hinweis_->setVisible(zeile.hinweis != Rechtestand::Hinweis::keiner);
    // An action alone does not bring up the button. A row with ok true and the action
    // toneinstellungen gets the button's text below but keeps it hidden; with ok false the same
    // row shows it.
    const bool mitKnopf = !zeile.ok && zeile.aktion != Rechtestand::Aktion::keine;
    switch (zeile.aktion) {
    case Rechtestand::Aktion::stummAus:
        knopf_->setText(Texte::text(QStringLiteral("onb.stummAus")));
        break;
    case Rechtestand::Aktion::toneinstellungen:
        knopf_->setText(Texte::text(QStringLiteral("onb.toneinstellungen")));
        break;
    case Rechtestand::Aktion::lesenEinschalten:
        knopf_->setText(Texte::text(QStringLiteral("onb.einschalten")));
        break;
    case Rechtestand::Aktion::keine:
        knopf_->setText({});
        break;
    }
    knopf_->setVisible(mitKnopf);
    symbol_->update();
    // Lines come and go: the row's height for its width changes even while hidden.
    layout()->invalidate();
    // Tells the layout around this row that its size hint changed; the call above concerns the
    // row's own layout.
    updateGeometry();
}

// The card is white at low opacity, 20 of 255 (about 8 %) in the window and 13 of 255 (about 5 %)
// in the wizard, so what lies behind shows through. Without NoPen the default pen would draw a
// dark outline around it.
void RechtZeile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (aussehen_ == Aussehen::fenster) {
        p.setBrush(QColor(255, 255, 255, 20));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    } else {
        p.setBrush(QColor(255, 255, 255, 13));
        p.drawRoundedRect(QRectF(rect()), 9, 9);
    }
}
