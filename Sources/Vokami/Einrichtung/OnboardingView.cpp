/*
 * Builds the permission window: a header, five permission rows in two groups, and a refresh and a
 * finish button. The constructor lays out the widgets once, while aktualisiere() copies the
 * model's state into them, both at the end of construction and on each change signal. Clicks
 * travel the other way: a row hands its action to the model, whose signal then brings the new
 * state back. The window has a fixed width, and its height is recomputed on each update.
 */
#include "Vokami/Einrichtung/OnboardingView.h"

#include "Vokami/Einrichtung/EinrichtungStil.h"
#include "Vokami/Einrichtung/Malfeld.h"
#include "Vokami/Einrichtung/RechtZeile.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Overlays/Glas/GlasFlaeche.h"
#include "Vokami/Panels/Akzentfarben.h"
#include "Vokami/Panels/Logo.h"
#include "VokamiCore/Einrichtung/OnboardingModel.h"
#include "VokamiCore/Texte/Texte.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The pixmap has 28 pixels at a ratio of 2, so the painter works in 14 by 14 logical units, the
// icon size set on the finish button.
QIcon hakenSymbol() {
    QPixmap bild(QSize(28, 28));
    bild.setDevicePixelRatio(2);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    EinrichtungStil::maleHaken(p, QRectF(0, 0, 14, 14), Qt::white);
    // Painting must end before the pixmap is copied into the icon.
    p.end();
    return QIcon(bild);
}

} // namespace

OnboardingView::OnboardingView(OnboardingModel& model, bool glas, QWidget* parent)
    : QWidget(parent)
    , model_(model) {
    // The background is not part of the layout: it is lowered beneath the other widgets and
    // follows the window's size in resizeEvent().
    flaeche_ = new GlasFlaeche(GlasFlaeche::Material::unterFenster, glas, this);
    flaeche_->lower();
    setFixedWidth(breite);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(26, 26, 26, 26);
    spalte->setSpacing(18);

    // The orb's glow spreads a little beyond its 52-point square.
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(14);
    kopf->addWidget(
        new Malfeld(
            QSize(52, 52), [](QPainter& p, const QRectF& r) { Logo::maleOrb(p, r); }, this),
        0, Qt::AlignVCenter);
    auto* titel = new QVBoxLayout;
    titel->setSpacing(4);
    auto* willkommen = new QLabel(Texte::text(QStringLiteral("onb.willkommen")), this);
    EinrichtungStil::zeile(willkommen, 17, Qt::white, true);
    auto* unter = new QLabel(Texte::text(QStringLiteral("onb.unter")), this);
    EinrichtungStil::zeile(unter, 12, EinrichtungStil::sekundaer());
    titel->addWidget(willkommen);
    titel->addWidget(unter);
    kopf->addLayout(titel, 1);
    spalte->addLayout(kopf);

    // Created in any case; aktualisiere() shows it only in a Wayland session.
    sitzung_ = new QLabel(Texte::text(QStringLiteral("onb.wayland")), this);
    EinrichtungStil::zeile(sitzung_, 11, Farben::srgb(1.0, 0.78, 0.4));
    spalte->addWidget(sitzung_);

    // Creates a row, connects its action to the model and files it under its Reihe. aktualisiere()
    // looks up all five rows there, so each must exist before its first call.
    const auto neu = [this](Reihe reihe, const QString& titel, const QString& text) {
        auto* z = new RechtZeile(titel, text, RechtZeile::Aussehen::fenster, this);
        z->beiAktion = [this](Rechtestand::Aktion a) { model_.fuehreAus(a); };
        zeilen_[std::size_t(reihe)] = z;
        return z;
    };
    spalte->addWidget(
        neu(Reihe::mikro, QStringLiteral("nav.mikrofon"), QStringLiteral("onb.mikro.text")));
    spalte->addWidget(neu(Reihe::bedienung, QStringLiteral("onb.bedienung"),
                          QStringLiteral("onb.bedienung.text")));
    spalte->addWidget(neu(Reihe::bildschirm, QStringLiteral("onb.bildschirm"),
                          QStringLiteral("onb.bildschirm.text")));

    auto* linie = new QFrame(this);
    linie->setFixedHeight(1);
    linie->setStyleSheet(QStringLiteral("background: rgba(255,255,255,30);"));
    auto* trenner = new QVBoxLayout;
    trenner->setContentsMargins(0, 2, 0, 2);
    trenner->addWidget(linie);
    spalte->addLayout(trenner);

    auto* gruppe = new QLabel(Texte::text(QStringLiteral("onb.systemagent")), this);
    EinrichtungStil::zeile(gruppe, 11, EinrichtungStil::sekundaer(), true);
    spalte->addWidget(gruppe);
    spalte->addWidget(
        neu(Reihe::vollzugriff, QStringLiteral("onb.lesen"), QStringLiteral("onb.lesen.text")));
    spalte->addWidget(
        neu(Reihe::automation, QStringLiteral("onb.fenster"), QStringLiteral("onb.fenster.text")));

    auto* knoepfe = new QHBoxLayout;
    knoepfe->setContentsMargins(0, 4, 0, 0);
    aktualisieren_ =
        new QPushButton(Texte::text(QStringLiteral("login.statusAktualisieren")), this);
    EinrichtungStil::knopf(aktualisieren_, false, Qt::white);
    connect(aktualisieren_, &QPushButton::clicked, this, [this] { model_.aktualisiere(); });
    // Left without text here, because label and icon depend on the state and are set by
    // aktualisiere().
    fertig_ = new QPushButton(this);
    EinrichtungStil::knopf(fertig_, true, Akzentfarben::vokamiAkzent());
    fertig_->setIconSize(QSize(14, 14));
    connect(fertig_, &QPushButton::clicked, this, [this] { onFertig(); });
    knoepfe->addWidget(aktualisieren_);
    knoepfe->addStretch(1);
    knoepfe->addWidget(fertig_);
    spalte->addLayout(knoepfe);

    connect(&model_, &OnboardingModel::geaendert, this, &OnboardingView::aktualisiere);
    // Fills in the first state directly, as the signal reports only later changes. It must come
    // last, since it touches the rows, the session label, the finish button and the layout.
    aktualisiere();
}

void OnboardingView::aktualisiere() {
    const Rechtestand& s = model_.stand();
    zeile(Reihe::mikro)->setze(s.mikro);
    zeile(Reihe::bedienung)->setze(s.bedienung);
    zeile(Reihe::bildschirm)->setze(s.bildschirm);
    zeile(Reihe::vollzugriff)->setze(s.vollzugriff);
    zeile(Reihe::automation)->setze(s.automation);
    sitzung_->setVisible(s.wayland);
    // The button closes the window's task either way; only its wording and the check mark tell
    // whether everything is granted.
    if (s.allesOK()) {
        fertig_->setText(Texte::text(QStringLiteral("onb.fertig")));
        fertig_->setIcon(hakenSymbol());
    } else {
        fertig_->setText(Texte::text(QStringLiteral("onb.spaeter")));
        fertig_->setIcon(QIcon());
    }
    // Height for the fixed width, so wrapped lines always fit: a window's own adjustment
    // would cap it at two thirds of a small screen.
    layout()->invalidate();
    // Must follow the changes to rows, label visibility and button text, because they decide the
    // height. The width passed is the fixed one, margins included.
    setFixedHeight(layout()->totalHeightForWidth(breite));
}

bool OnboardingView::event(QEvent* ereignis) {
    // A switch flipped in another program shows as soon as the user comes back.
    if (ereignis->type() == QEvent::WindowActivate) model_.aktualisiere();
    return QWidget::event(ereignis);
}

void OnboardingView::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_Return || ereignis->key() == Qt::Key_Enter) {
        // Going through click() makes Return and Enter take the same path as the mouse. Other keys
        // go to the base class.
        fertig_->click();
        return;
    }
    QWidget::keyPressEvent(ereignis);
}

void OnboardingView::resizeEvent(QResizeEvent* ereignis) {
    // No layout manages the background, so without this line it would keep its old size when the
    // height changes.
    flaeche_->setGeometry(rect());
    QWidget::resizeEvent(ereignis);
}
