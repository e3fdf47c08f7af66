/*
 * Puts the logo and title above a stack of three areas: sign-in form, password reset and signed-in
 * account. bereich() derives the area to show from the account and zeigtReset_, and aktualisiere()
 * brings the stack in line with it. The areas know nothing of each other; their callbacks, set
 * here, carry the e-mail, the new password and the change of area between them.
 */
#include "Vokami/Konto/LoginView.h"

#include "Vokami/Konto/AnmeldeFormular.h"
#include "Vokami/Konto/KontoBereich.h"
#include "Vokami/Konto/KontoStil.h"
#include "Vokami/Konto/OrbLogo.h"
#include "Vokami/Konto/ResetFormular.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Overlays/Glas/GlasFlaeche.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Texte/Texte.h"

#include <QLabel>
#include <QVBoxLayout>

LoginView::LoginView(Konto& konto, bool glas, QWidget* parent)
    : QWidget(parent)
    , konto_(konto) {
    flaeche_ = new GlasFlaeche(GlasFlaeche::Material::unterFenster, glas, this);
    // The glass lies behind all siblings and belongs to no layout, so resizeEvent() has to size
    // it.
    flaeche_->lower();

    // The logo's glow reaches 8 points beyond its 54-point frame; margins and spacing
    // count from the frame.
    constexpr int glow = 8;
    auto* spalte = new QVBoxLayout(this);
    // The glow starts at 36 - 8 = 28, which puts the logo's frame at 36, level with the other
    // margins.
    spalte->setContentsMargins(36, 36 - glow, 36, 36);
    spalte->setSpacing(18);
    spalte->setSizeConstraint(QLayout::SetFixedSize);

    auto* kopf = new QVBoxLayout;
    // By the same count 18 - 8 = 10 is left between the glow and the title.
    kopf->setSpacing(18 - glow);
    kopf->addWidget(new OrbLogo(KontoStil::cyan(), this), 0, Qt::AlignHCenter);
    auto* titel = new QLabel(QStringLiteral("vokami"), this);
    titel->setTextFormat(Qt::PlainText);
    QFont schrift = Schrift::system(22, Schrift::Gewicht::mittel);
    schrift.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    titel->setFont(schrift);
    QPalette palette = titel->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    titel->setPalette(palette);
    kopf->addWidget(titel, 0, Qt::AlignHCenter);
    spalte->addLayout(kopf);

    bereiche_ = new QStackedWidget(this);
    bereiche_->setFixedWidth(breite - 2 * 36);
    formular_ = new AnmeldeFormular(konto_, {.mitResetLink = true}, bereiche_);
    reset_ = new ResetFormular(konto_, bereiche_);
    kontoBereich_ = new KontoBereich(konto_, bereiche_);
    bereiche_->addWidget(formular_);
    bereiche_->addWidget(reset_);
    bereiche_->addWidget(kontoBereich_);
    spalte->addWidget(bereiche_);

    // The lambda looks up fertig when it runs, so LoginFenster can set it after building this
    // view.
    formular_->beiAngemeldet = [this] { fertig(); };
    formular_->beiResetGewaehlt = [this] { zeigeReset(true); };
    reset_->beiZurueck = [this] { zeigeReset(false); };
    // After a reset the new password is already filled in and the notice shown, so the user only
    // has to press the main button.
    reset_->beiGesetzt = [this](const QString& neuesPasswort) {
        formular_->setzePasswort(neuesPasswort);
        formular_->setzeInfo(Texte::text(QStringLiteral("reset.erfolg")));
        zeigeReset(false);
    };
    kontoBereich_->beiLoslegen = [this] { fertig(); };
    connect(&konto_, &Konto::eingeloggtGeaendert, this, &LoginView::aktualisiere);
    aktualisiere();
}

// Being signed in outranks zeigtReset_, which keeps its value meanwhile and decides again after
// signing out.
LoginView::Bereich LoginView::bereich() const {
    if (konto_.eingeloggt()) return Bereich::eingeloggt;
    return zeigtReset_ ? Bereich::reset : Bereich::anmeldung;
}

void LoginView::zeigeReset(bool zeigen) {
    // The two areas share one e-mail.
    if (zeigen)
        reset_->setzeEmail(formular_->email());
    else
        formular_->setzeEmail(reset_->email());
    // Comes after the address was read above, so nothing cleared here can affect what the sign-in
    // form receives.
    if (!zeigen) reset_->zuruecksetzen();
    zeigtReset_ = zeigen;
    aktualisiere();
}

// The stack normally takes the height of its tallest page. A page with an ignored vertical policy
// counts as height 0, so a short area does not leave the window as tall as the longest one. The
// policies therefore have to be set anew at each change of area, before adjustSize().
void LoginView::aktualisiere() {
    QWidget* aktiv = formular_;
    if (bereich() == Bereich::eingeloggt) aktiv = kontoBereich_;
    if (bereich() == Bereich::reset) aktiv = reset_;
    bereiche_->setCurrentWidget(aktiv);
    // Only the shown area decides the height; the window follows it.
    for (int i = 0; i < bereiche_->count(); ++i)
        bereiche_->widget(i)->setSizePolicy(QSizePolicy::Preferred, bereiche_->widget(i) == aktiv
                                                                        ? QSizePolicy::Preferred
                                                                        : QSizePolicy::Ignored);
    bereiche_->adjustSize();
}

void LoginView::resizeEvent(QResizeEvent* ereignis) {
    QWidget::resizeEvent(ereignis);
    flaeche_->setGeometry(rect());
}
