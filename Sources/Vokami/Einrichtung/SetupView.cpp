/*
 * Runs the wizard from the model's step number: the buttons change the step, the model's signal
 * comes back, and zeigeSchritt() picks the page and the buttons that fit. The language and
 * readiness pages are built by baue() and live until the next language change, while the account
 * page is made on entering its step and dropped on going back. A language choice is stored first,
 * then made current for texts, then leads to a rebuild. Readiness results travel from the shared
 * OnboardingModel through its signal into the three rows.
 */
#include "Vokami/Einrichtung/SetupView.h"

#include "Vokami/Einrichtung/EinrichtungStil.h"
#include "Vokami/Einrichtung/Malfeld.h"
#include "Vokami/Einrichtung/RechtZeile.h"
#include "Vokami/Einrichtung/SetupKontoSchritt.h"
#include "Vokami/Einrichtung/SprachKachel.h"
#include "Vokami/Konto/AnmeldeFormular.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Overlays/Gemeinsam/VokamiOrbPfad.h"
#include "Vokami/Overlays/Glas/GlasFlaeche.h"
#include "Vokami/Panels/Akzentfarben.h"
#include "VokamiCore/Einrichtung/SetupModel.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Sprache.h"
#include "VokamiCore/Texte/Texte.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QVBoxLayout>

namespace {

// The orb stroked in the accent colour, with a glow of radius 7 around the stroke.
void maleOrb(QPainter& p, const QRectF& feld) {
    // The path gets a 44-point box in the middle of the field. In the 60-point field used below
    // that leaves 8 points on each side: 1 for the outer half of the 2-point line and 7 for the
    // glow. createStroke() turns the line into a filled outline, so the glow follows the line and
    // not the area it encloses.
    const QColor akzent = Akzentfarben::vokamiAkzent();
    const QRectF r(feld.center().x() - 22, feld.center().y() - 22, 44, 44);
    const QPainterPath pfad = VokamiOrbPfad::pfad(r);
    const QPen stift(akzent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPainterPathStroker kontur(stift);
    Schatten::male(p, kontur.createStroke(pfad), akzent, 7);
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    p.drawPath(pfad);
}

// The object name is how seitenTitel() finds the heading of the page on screen.
QLabel* titel(const QString& text, QWidget* eltern) {
    auto* l = new QLabel(text, eltern);
    EinrichtungStil::zeile(l, 13, Qt::white, true);
    l->setAlignment(Qt::AlignHCenter);
    l->setObjectName(QStringLiteral("seitenTitel"));
    return l;
}

} // namespace

// Both settings are read here, before the wizard writes anything. Read later, diktatFolgt_ would
// take the dictation language stored by waehleSprache() for an earlier choice of the user.
// speicher_ must stay declared before sprache_ and diktatFolgt_, since their initialisers use it.
SetupView::SetupView(SetupModel& model, Konto& konto, std::shared_ptr<Speicher> speicher,
                     QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , konto_(konto)
    , speicher_(std::move(speicher))
    , sprache_(Einstellungen(speicher_).lies(Einst::uiSprache))
    , diktatFolgt_(!Einstellungen(speicher_).gesetzt(Einst::diktatSprache)) {
    flaeche_ = new GlasFlaeche(GlasFlaeche::Material::unterFenster,
                               Einstellungen(speicher_).lies(Einst::glasEffektAktiv), this);
    flaeche_->lower();
    setFixedSize(groesse);
    auto* huelle = new QVBoxLayout(this);
    huelle->setContentsMargins(0, 0, 0, 0);
    // The page is switched first, then probed, so the rows appear with the last known state and
    // are refilled through geaendert. The rebuild in baue() calls zeigeSchritt() directly and so
    // starts no probe.
    connect(&model_, &SetupModel::schrittGeaendert, this, [this](int schritt) {
        zeigeSchritt();
        if (schritt == 1) model_.rechte().aktualisiere();
    });
    connect(&model_.rechte(), &OnboardingModel::geaendert, this, &SetupView::aktualisiereRechte);
    baue();
}

void SetupView::baue() {
    // Every text is looked up again: the old pages go, new ones in the current language
    // take their place. The old ones are deleted later, as a tile's click may be running.
    if (inhalt_) {
        // Deletion waits for the event loop; hidden until then, the old content takes no room in
        // the layout beside the new one.
        inhalt_->hide();
        inhalt_->deleteLater();
    }
    // These point into the old pages. Left in place, the rows would add up past three and stop
    // being refilled, and zeigeSchritt() would reuse an account page that is about to be deleted
    // with the old stack.
    rechtZeilen_.clear();
    kontoSeite_ = nullptr;

    inhalt_ = new QWidget(this);
    layout()->addWidget(inhalt_);
    auto* spalte = new QVBoxLayout(inhalt_);
    spalte->setContentsMargins(30, 30, 30, 30);
    spalte->setSpacing(20);

    auto* kopf = new QVBoxLayout;
    kopf->setSpacing(10);
    // Room for the glow around the 44-point orb; the spacing counts from the orb.
    auto* orb = new Malfeld(QSize(60, 60), maleOrb, inhalt_);
    kopf->addWidget(orb, 0, Qt::AlignHCenter);
    auto* marke = new QLabel(QStringLiteral("vokami"), inhalt_);
    marke->setTextFormat(Qt::PlainText);
    QFont schrift = Schrift::system(20, Schrift::Gewicht::mittel);
    schrift.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    marke->setFont(schrift);
    QPalette palette = marke->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    marke->setPalette(palette);
    kopf->addWidget(marke, 0, Qt::AlignHCenter);
    // Three 7-point dots with two 7-point gaps make 35 points: they start at 0, 14 and 28. The
    // step is read while painting, so a repaint is enough to move the highlight, and a step
    // outside 0 to 2 lights none.
    punkte_ = new Malfeld(
        QSize(3 * 7 + 2 * 7, 7),
        [this](QPainter& p, const QRectF&) {
            for (int i = 0; i < 3; ++i) {
                p.setPen(Qt::NoPen);
                p.setBrush(i == model_.schritt() ? Akzentfarben::vokamiAkzent()
                                                 : QColor(255, 255, 255, 51));
                p.drawEllipse(QRectF(i * 14, 0, 7, 7));
            }
        },
        inhalt_);
    kopf->addWidget(punkte_, 0, Qt::AlignHCenter);
    spalte->addLayout(kopf);

    seiten_ = new QStackedWidget(inhalt_);
    // The order matters: zeigeSchritt() uses the step as the page index, and kacheln() expects the
    // tiles on page 0.
    seiten_->addWidget(baueSpracheSchritt());
    seiten_->addWidget(baueRechteSchritt());
    spalte->addWidget(seiten_);
    spalte->addStretch(1);

    auto* navigation = new QHBoxLayout;
    zurueck_ = new QPushButton(Texte::text(QStringLiteral("setup.zurueck")), inhalt_);
    EinrichtungStil::knopf(zurueck_, false, Qt::white);
    weiter_ = new QPushButton(Texte::text(QStringLiteral("setup.weiter")), inhalt_);
    EinrichtungStil::knopf(weiter_, true, Akzentfarben::vokamiAkzent());
    fertig_ = new QPushButton(Texte::text(QStringLiteral("login.loslegen")), inhalt_);
    EinrichtungStil::knopf(fertig_, true, Akzentfarben::vokamiAkzent());
    connect(zurueck_, &QPushButton::clicked, this,
            [this] { model_.setzeSchritt(model_.schritt() - 1); });
    connect(weiter_, &QPushButton::clicked, this, [this] {
        // Going on from the language step takes the highlighted tile as the interface
        // language, also when it was only pre-selected. Only a tile picked by the user
        // makes the dictation language: one merely shown stands in for a desktop language
        // we may lack, whose speakers dictate in it, not in the stand-in.
        if (model_.schritt() <= 0 && Sprache::ausCode(sprache_)) {
            // Taken before waehleSprache(), which overwrites the dictation language with the
            // tile's code while diktatFolgt_ holds; the value is stored again right after.
            const QString diktat = Einst::diktatSpracheStandard(speicher_);
            // The code equals sprache_, so this stores it and returns before the rebuild. The
            // button being clicked therefore stays in place.
            waehleSprache(sprache_);
            if (diktatFolgt_) Einstellungen(speicher_).setze(Einst::diktatSprache, diktat);
        }
        model_.setzeSchritt(model_.schritt() + 1);
    });
    // Looked up at the click, so the owner may assign onFertig after construction, and a rebuild
    // does not lose it.
    connect(fertig_, &QPushButton::clicked, this, [this] { onFertig(); });
    navigation->addWidget(zurueck_);
    navigation->addStretch(1);
    navigation->addWidget(weiter_);
    navigation->addWidget(fertig_);
    spalte->addLayout(navigation);

    inhalt_->show();
    // The new stack starts on its first page; this brings back the model's step, with an account
    // page if needed, and sets the buttons' visibility.
    zeigeSchritt();
}

QWidget* SetupView::baueSpracheSchritt() {
    auto* seite = new QWidget;
    auto* spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(14);
    spalte->addWidget(titel(Texte::text(QStringLiteral("setup.sprache.titel")), seite));
    auto* raster = new QGridLayout;
    raster->setVerticalSpacing(10);
    raster->setHorizontalSpacing(10);
    int i = 0;
    for (const Sprache& s : Sprache::alle()) {
        // A tile gets its highlight once, at construction. Moving it takes new tiles, which is why
        // waehleSprache() rebuilds.
        auto* kachel = new SprachKachel(s.code(), s.anzeige(), s.code() == sprache_, seite);
        connect(kachel, &QAbstractButton::clicked, this,
                [this, code = s.code()] { waehleSprache(code); });
        // Fills two columns row by row: tile 3 goes to row 1, column 1, tile 4 to row 2, column 0.
        raster->addWidget(kachel, i / 2, i % 2);
        ++i;
    }
    spalte->addLayout(raster);
    spalte->addStretch(1);
    return seite;
}

QWidget* SetupView::baueRechteSchritt() {
    auto* seite = new QWidget;
    auto* spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(12);
    spalte->addWidget(titel(Texte::text(QStringLiteral("setup.rechte.titel")), seite));
    // Runs only during this call and may capture locals by reference; the callback it installs
    // lives as long as the row and so captures just the view.
    const auto neu = [&](const QString& titel, const QString& text) {
        auto* z = new RechtZeile(titel, text, RechtZeile::Aussehen::assistent, seite);
        z->beiAktion = [this](Rechtestand::Aktion a) { model_.rechte().fuehreAus(a); };
        rechtZeilen_.append(z);
        spalte->addWidget(z);
    };
    // aktualisiereRechte() addresses the rows by position, so this order of microphone, operation
    // and screen must match the indices there.
    neu(QStringLiteral("nav.mikrofon"), QStringLiteral("onb.mikro.text"));
    neu(QStringLiteral("onb.bedienung"), QStringLiteral("onb.bedienung.text"));
    neu(QStringLiteral("onb.bildschirm"), QStringLiteral("onb.bildschirm.text"));
    spalte->addStretch(1);
    // Fills the new rows from the state the model already holds, without probing, so that a
    // rebuild does not leave them at their defaults.
    aktualisiereRechte();
    return seite;
}

void SetupView::aktualisiereRechte() {
    // Guards the indices below: between clearing the list and adding the third row there is
    // nothing complete to fill.
    if (rechtZeilen_.size() != 3) return;
    const Rechtestand& s = model_.rechte().stand();
    rechtZeilen_[0]->setze(s.mikro);
    rechtZeilen_[1]->setze(s.bedienung);
    rechtZeilen_[2]->setze(s.bildschirm);
}

void SetupView::zeigeSchritt() {
    const int schritt = model_.schritt();
    if (schritt >= 2) {
        // The account page is made anew each time it comes on screen.
        if (!kontoSeite_) {
            // Made without a parent; addWidget() on the next line hands it to the stack, which
            // then owns it.
            kontoSeite_ = new SetupKontoSchritt(konto_, speicher_);
            seiten_->addWidget(kontoSeite_);
        }
        seiten_->setCurrentWidget(kontoSeite_);
    } else {
        if (kontoSeite_) {
            // removeWidget() takes the page out of the stack but does not delete it, hence the
            // explicit deletion. Clearing the pointer makes the next entry build a fresh page.
            seiten_->removeWidget(kontoSeite_);
            kontoSeite_->deleteLater();
            kontoSeite_ = nullptr;
        }
        // A negative step shows the language page, in line with the "<= 0" test in the Next
        // handler.
        seiten_->setCurrentIndex(schritt < 0 ? 0 : schritt);
    }
    zurueck_->setVisible(schritt >= 1);
    weiter_->setVisible(schritt < 2);
    fertig_->setVisible(schritt >= 2);
    punkte_->update();
}

// Storing comes before the comparison, so clicking the tile that is already highlighted still
// records it as a choice. The rebuild needs both the new text language and the new sprache_ set
// beforehand: the first for its texts, the second for the highlighted tile.
void SetupView::waehleSprache(const QString& code) {
    Einstellungen e(speicher_);
    e.setze(Einst::uiSprache, code);
    // Someone who picks a language here speaks it too, unless they had chosen a dictation
    // language of their own before the wizard opened.
    if (diktatFolgt_) e.setze(Einst::diktatSprache, code);
    Texte::setzeSprache(code);
    if (code == sprache_) return;
    sprache_ = code;
    baue();
}

// Reads page 0 whatever step shows. After a language change these are new tiles, so pointers from
// an earlier call must not be kept.
QList<SprachKachel*> SetupView::kacheln() const {
    return seiten_->widget(0)->findChildren<SprachKachel*>();
}

QList<RechtZeile*> SetupView::rechtZeilen() const {
    return rechtZeilen_;
}

SetupKontoSchritt* SetupView::kontoSchritt() const {
    return qobject_cast<SetupKontoSchritt*>(kontoSeite_);
}

// Null when the page on screen has no label under that name.
QLabel* SetupView::seitenTitel() const {
    QWidget* seite = seiten_->currentWidget();
    return seite ? seite->findChild<QLabel*>(QStringLiteral("seitenTitel")) : nullptr;
}

bool SetupView::event(QEvent* ereignis) {
    // A switch flipped in another program shows as soon as the user comes back.
    if (ereignis->type() == QEvent::WindowActivate && model_.schritt() == 1)
        model_.rechte().aktualisiere();
    return QWidget::event(ereignis);
}

// Covers a view that is shown while already on the readiness step, where no step change would
// start the probe.
void SetupView::showEvent(QShowEvent* ereignis) {
    if (model_.schritt() == 1) model_.rechte().aktualisiere();
    QWidget::showEvent(ereignis);
}

// Other keys go to the base class. Return is matched by walking up from the focused widget: from a
// field of the sign-in form the walk meets the form and stops, while the name field lies outside
// it. Going through click() runs the same handlers as the mouse.
void SetupView::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() != Qt::Key_Return && ereignis->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(ereignis);
        return;
    }
    // Return in the sign-in form signs in (the form did that already), never finishes.
    for (QWidget* w = focusWidget(); w; w = w->parentWidget())
        if (qobject_cast<AnmeldeFormular*>(w)) return;
    if (model_.schritt() < 2)
        weiter_->click();
    else
        fertig_->click();
}

void SetupView::resizeEvent(QResizeEvent* ereignis) {
    // The surface is not in the layout, so its size has to follow the view by hand.
    flaeche_->setGeometry(rect());
    QWidget::resizeEvent(ereignis);
}
