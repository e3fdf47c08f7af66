/*
 * Puts a name field above two alternative blocks, the sign-in form and the signed-in details, and
 * lets the account object decide which one shows. The page keeps no sign-in state of its own:
 * aktualisiere() reads it afresh from konto_, once at the end of construction and again on its
 * change signals. The name goes straight to the settings store and does not depend on the account.
 */
#include "Vokami/Einrichtung/SetupKontoSchritt.h"

#include "Vokami/Einrichtung/EinrichtungStil.h"
#include "Vokami/Konto/AnmeldeFormular.h"
#include "Vokami/Konto/KontoStil.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Texte/Texte.h"

#include <QVBoxLayout>

SetupKontoSchritt::SetupKontoSchritt(Konto& konto, std::shared_ptr<Speicher> speicher,
                                     QWidget* parent)
    : QWidget(parent)
    , konto_(konto)
    , speicher_(std::move(speicher)) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(12);

    auto* namensfeld = new QVBoxLayout;
    namensfeld->setSpacing(4);
    auto* frage = new QLabel(Texte::text(QStringLiteral("setup.name.frage")), this);
    EinrichtungStil::zeile(frage, 12, Qt::white);
    frage->setAlignment(Qt::AlignHCenter);
    name_ = new QLineEdit(this);
    KontoStil::feld(name_, Texte::text(QStringLiteral("konto.name.platzhalter")));
    // Filled before the connection below, and textEdited reports user edits but not setText(), so
    // showing the stored name never writes it back.
    name_->setText(Einstellungen(speicher_).lies(Einst::nutzerName));
    // Stored as typed, on every edit: leaving the wizard keeps it.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        Einstellungen(speicher_).setze(Einst::nutzerName, text);
    });
    namensfeld->addWidget(frage);
    namensfeld->addWidget(name_);
    spalte->addLayout(namensfeld);

    // The form and its caption share one container, so a single setVisible() switches the whole
    // block; eingeloggt_ does the same for the other one.
    anmeldung_ = new QWidget(this);
    auto* form = new QVBoxLayout(anmeldung_);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(10);
    auto* unter = new QLabel(Texte::text(QStringLiteral("setup.konto.unter")), anmeldung_);
    EinrichtungStil::zeile(unter, 11, EinrichtungStil::sekundaer());
    unter->setAlignment(Qt::AlignHCenter);
    // The container is the form's parent. The wizard's Return handling climbs the parents of the
    // focused widget to find this form, so it must stay an ancestor of its fields.
    formular_ = new AnmeldeFormular(konto_, {.mitResetLink = false, .abstand = 10}, anmeldung_);
    form->addWidget(unter);
    form->addWidget(formular_);
    spalte->addWidget(anmeldung_);

    eingeloggt_ = new QWidget(this);
    auto* drin = new QVBoxLayout(eingeloggt_);
    drin->setContentsMargins(0, 0, 0, 0);
    drin->setSpacing(8);
    email_ = new QLabel(eingeloggt_);
    EinrichtungStil::zeile(email_, 13, Qt::white);
    email_->setAlignment(Qt::AlignHCenter);
    nurDieserLauf_ = new QLabel(Texte::text(QStringLiteral("konto.nurDieserLauf")), eingeloggt_);
    EinrichtungStil::zeile(nurDieserLauf_, 11, EinrichtungStil::sekundaer());
    nurDieserLauf_->setAlignment(Qt::AlignHCenter);
    nurDieserLauf_->setWordWrap(true);
    abmelden_ = new QPushButton(eingeloggt_);
    KontoStil::link(abmelden_, Texte::text(QStringLiteral("konto.abmelden")));
    // Nothing on the page is changed here; it switches when konto_ reports the new state, the same
    // way as for a sign-out made elsewhere.
    connect(abmelden_, &QPushButton::clicked, this, [this] { konto_.logout(); });
    drin->addWidget(email_);
    drin->addWidget(nurDieserLauf_);
    drin->addWidget(abmelden_, 0, Qt::AlignHCenter);
    spalte->addWidget(eingeloggt_);
    // The page keeps its parts together at the top when it is taller than they are.
    spalte->addStretch(1);

    // With this page as the receiver, Qt drops the connections when the page is destroyed. That
    // matters because the wizard makes and deletes such pages while the account object lives on.
    connect(&konto_, &Konto::eingeloggtGeaendert, this, &SetupKontoSchritt::aktualisiere);
    connect(&konto_, &Konto::emailGeaendert, this, &SetupKontoSchritt::aktualisiere);
    connect(&konto_, &Konto::nurDiesenLaufGeaendert, this, &SetupKontoSchritt::aktualisiere);
    // The signals tell of later changes only, so the state at opening has to be read once. The
    // widgets it touches must all exist by now.
    aktualisiere();
}

bool SetupKontoSchritt::zeigtFormular() const {
    return !konto_.eingeloggt();
}

// The two blocks are exact opposites, so one of them is meant to show at any time. The note needs
// both conditions: with nurDiesenLauf() true but nobody signed in it stays hidden.
void SetupKontoSchritt::aktualisiere() {
    email_->setText(konto_.email());
    anmeldung_->setVisible(!konto_.eingeloggt());
    eingeloggt_->setVisible(konto_.eingeloggt());
    nurDieserLauf_->setVisible(konto_.eingeloggt() && konto_.nurDiesenLauf());
}
