/*
 * Shows the signed-in account and offers to carry on or sign out. aktualisiere() reads the address
 * and the run-only note from konto_, once at construction and again whenever either of the two
 * connected signals arrives.
 */
#include "Vokami/Konto/KontoBereich.h"

#include "Vokami/Konto/KontoStil.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Texte/Texte.h"

#include <QVBoxLayout>

KontoBereich::KontoBereich(Konto& konto, QWidget* parent)
    : QWidget(parent)
    , konto_(konto) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(12);
    email_ = new QLabel(this);
    KontoStil::zeile(email_, Qt::white, 13);
    hinweis_ = new QLabel(Texte::text(QStringLiteral("konto.nurDieserLauf")), this);
    KontoStil::zeile(hinweis_, KontoStil::grau(), 11);
    loslegen_ = new QPushButton(Texte::text(QStringLiteral("login.loslegen")), this);
    KontoStil::hauptKnopf(loslegen_);
    abmelden_ = new QPushButton(this);
    KontoStil::link(abmelden_, Texte::text(QStringLiteral("konto.abmelden")));
    spalte->addWidget(email_);
    spalte->addWidget(hinweis_);
    spalte->addWidget(loslegen_);
    spalte->addWidget(abmelden_, 0, Qt::AlignHCenter);

    // beiLoslegen is read at the click, so the owner can set it after construction.
    connect(loslegen_, &QPushButton::clicked, this, [this] { beiLoslegen(); });
    // Only the account is told; LoginView switches areas when the account reports the changed
    // sign-in state.
    connect(abmelden_, &QPushButton::clicked, this, [this] { konto_.logout(); });
    connect(&konto_, &Konto::emailGeaendert, this, &KontoBereich::aktualisiere);
    connect(&konto_, &Konto::nurDiesenLaufGeaendert, this, &KontoBereich::aktualisiere);
    aktualisiere();
}

void KontoBereich::aktualisiere() {
    email_->setText(konto_.email());
    // A hidden label takes no room in the layout, so no gap remains.
    hinweis_->setVisible(konto_.nurDiesenLauf());
}
