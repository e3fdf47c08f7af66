/*
 * Builds the settings window: a sidebar of grouped rows on the left and a stack with one scrolling
 * sheet per category on the right. The constructor creates all rows, sheets and titles, but no
 * page content. waehle() is the single path for a choice, from a row or from the constructor: it
 * builds the page on first use, marks the row, switches the stack and reports the change. Pages
 * share the window's kontext_.
 */
#include "Vokami/Einstellungsfenster/SettingsView.h"

#include "Vokami/Einstellungsfenster/NavZeile.h"
#include "Vokami/Einstellungsfenster/RadNurMitFokus.h"
#include "Vokami/Einstellungsfenster/Seiten.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Panels/Logo.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Texte/Texte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The glowing logo of the sidebar header.
class LogoBild : public QWidget {
public:
    explicit LogoBild(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Logo::maleOrb(p, QRectF(rect()));
    }
};

QLabel* beschriftung(const QString& text, const QFont& schrift, const QColor& farbe,
                     QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Keeps markup characters in a text from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setFont(schrift);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(Stil::css(farbe)));
    return l;
}

QScrollArea* rollbereich(QWidget* inhalt, QWidget* parent) {
    auto* r = new QScrollArea(parent);
    r->setWidget(inhalt);
    // Fits the content to the width of the view, which matters because the horizontal bar is
    // switched off.
    r->setWidgetResizable(true);
    r->setFrameShape(QFrame::NoFrame);
    r->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    r->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    r->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the background filling of the content on; filled, it
    // would cover the surface behind it.
    inhalt->setAutoFillBackground(false);
    return r;
}

} // namespace

SettingsView::SettingsView(SettingsModel& model, Konto& konto, std::function<void()> onLogin,
                           SeitenAktionen::Dienste dienste, QWidget* parent)
    : GlasFlaeche(Material::unterFenster,
                  Einstellungen(model.speicher()).lies(Einst::glasEffektAktiv), parent)
    , kontext_(model, konto, std::move(onLogin), std::move(dienste)) {
    setMinimumSize(720, 520);
    setStyleSheet(Stil::stylesheet());
    setFont(Schrift::system(13));
    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);
    // The sidebar comes before the first waehle(), which touches the row of every category.
    reihe->addWidget(baueSeitenleiste());
    stapel_ = new QStackedWidget(this);
    // The sheets enter the stack in this order, and waehle() uses int(k) as the index, so the
    // order of alle() must match the numeric values of the categories.
    for (Kategorie k : Kategorie::alle()) {
        // Each page scrolls on its own under its title; the content comes on first use.
        auto* blatt = new QWidget;
        auto* spalte = new QVBoxLayout(blatt);
        spalte->setContentsMargins(30, 30, 30, 30);
        spalte->setSpacing(18);
        titel_[k] = beschriftung(Texte::text(k.titelKey()),
                                 Schrift::system(26, Schrift::Gewicht::fett), Qt::white, blatt);
        spalte->addWidget(titel_[k]);
        // Sits at index 1 below the title until waehle() inserts the page there and pushes it
        // down, so short content stays at the top.
        spalte->addStretch(1);
        rahmen_[k] = blatt;
        stapel_->addWidget(rollbereich(blatt, stapel_));
    }
    reihe->addWidget(stapel_, 1);
    // A wheel turned to scroll a page never changes a value it passes over.
    RadNurMitFokus::schuetze(this);
    waehle(Kategorie::tasten);
}

SettingsView::~SettingsView() = default;

QWidget* SettingsView::baueSeitenleiste() {
    auto* leiste = new QWidget(this);
    leiste->setObjectName(QStringLiteral("seitenleiste"));
    leiste->setAttribute(Qt::WA_StyledBackground);
    leiste->setStyleSheet(QStringLiteral("#seitenleiste { background: rgba(0,0,0,0.12); }"));
    leiste->setFixedWidth(210);
    auto* spalte = new QVBoxLayout(leiste);
    spalte->setContentsMargins(10, 0, 10, 0);
    spalte->setSpacing(4);

    auto* kopf = new QHBoxLayout;
    kopf->setContentsMargins(12, 38, 12, 14);
    kopf->setSpacing(9);
    kopf->addWidget(new LogoBild(leiste));
    QFont name = Schrift::system(16, Schrift::Gewicht::halbfett);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    kopf->addWidget(beschriftung(QStringLiteral("vokami"), name, Qt::white, leiste));
    kopf->addStretch(1);
    spalte->addLayout(kopf);

    auto* liste = new QWidget;
    auto* zeilen = new QVBoxLayout(liste);
    zeilen->setContentsMargins(0, 0, 0, 0);
    zeilen->setSpacing(4);
    QFont gruppe = Schrift::system(10.5, Schrift::Gewicht::halbfett);
    gruppe.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    for (Gruppe g : Gruppe::alle()) {
        auto* kopfzeile =
            beschriftung(Texte::text(g.titelKey()), gruppe, QColor::fromRgbF(1, 1, 1, 0.35), liste);
        kopfzeile->setContentsMargins(12, 12, 12, 2);
        gruppen_.append(kopfzeile);
        zeilen->addWidget(kopfzeile);
        for (Kategorie k : Kategorie::alle()) {
            // Every category has to belong to one of the listed groups; otherwise it gets no row,
            // and waehle() would call setzeAktiv on a null pointer.
            if (k.gruppe() != g) continue;
            auto* z = new NavZeile(k, liste);
            z->tippen = [this, k] { waehle(k); };
            zeilen_[k] = z;
            zeilen->addWidget(z);
        }
    }
    zeilen->addStretch(1);
    spalte->addWidget(rollbereich(liste, leiste), 1);
    return leiste;
}

void SettingsView::waehle(Kategorie k) {
    if (!seiten_[k]) {
        if (QWidget* seite = Seiten::baue(k, kontext_)) {
            // The cast holds because the constructor gave each sheet a QVBoxLayout.
            auto* spalte = static_cast<QVBoxLayout*>(rahmen_[k]->layout());
            // Inserting also makes the sheet the parent of the page, which then deletes it.
            spalte->insertWidget(1, seite);
            seiten_[k] = seite;
        }
    }
    // Compared before auswahl_ is overwritten; choosing the current category again emits nothing.
    const bool neu = auswahl_ != k;
    auswahl_ = k;
    for (Kategorie z : Kategorie::alle())
        zeilen_[z]->setzeAktiv(z == k);
    stapel_->setCurrentIndex(int(k));
    // Emitted last, so listeners find the page built, its row marked and its sheet in front.
    if (neu) emit auswahlGeaendert(k);
}

NavZeile* SettingsView::navZeile(Kategorie k) const {
    return zeilen_[k];
}

QWidget* SettingsView::seite(Kategorie k) const {
    // Null until the category is first chosen, while rows and titles exist from construction on.
    return seiten_[k];
}

QLabel* SettingsView::seitenTitel(Kategorie k) const {
    return titel_[k];
}
