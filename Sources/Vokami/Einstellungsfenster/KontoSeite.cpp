/*
 * Puts the name, the signature and the account state into one column. Name and signature are tied
 * to model fields, while the account card follows the Konto object. That card holds a signed-in
 * and a signed-out face, both built once; account signals run the zeige lambda, which picks the
 * visible one. The buttons only pass the request on and never switch faces themselves.
 */
#include "Vokami/Einstellungsfenster/KontoSeite.h"

#include "Vokami/Einstellungsfenster/Bausteine.h"
#include "Vokami/Einstellungsfenster/Bindung.h"
#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/ProfilFeld.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Texte/Texte.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using Feld = SettingsModel::Feld;

namespace {

// Stacks the parts from top to bottom in the order given; the new widget becomes their parent and
// owns them.
QWidget* spalteAus(std::initializer_list<QWidget*> teile) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    for (QWidget* t : teile)
        l->addWidget(t);
    return w;
}

} // namespace

KontoSeite::KontoSeite(SeitenKontext& kontext, QWidget* parent)
    : QWidget(parent) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(16);

    auto* nameKarte = new Karte(Texte::text(QStringLiteral("konto.name.titel")),
                                Texte::text(QStringLiteral("profil.intro")), this);
    name_ = Bausteine::feld(Texte::text(QStringLiteral("konto.name.platzhalter")));
    name_->setAccessibleName(Texte::text(QStringLiteral("konto.name.titel")));
    nameKarte->fuegeHinzu(name_);
    Bindung::text(name_, kontext.model(), Feld::nutzerName);
    spalte->addWidget(nameKarte);

    signatur_ = new ProfilFeld(Texte::text(QStringLiteral("profil.signatur")),
                               Texte::text(QStringLiteral("profil.signatur.ph")), kontext.model(),
                               Feld::profilSignatur, this);
    spalte->addWidget(signatur_);

    auto* kontoKarte = new Karte(Texte::text(QStringLiteral("nav.konto")), std::nullopt, this);
    email_ = new QLabel;
    // Without this, Qt guesses the format and could treat text that looks like markup as rich
    // text.
    email_->setTextFormat(Qt::PlainText);
    abmelden_ = new QPushButton(Texte::text(QStringLiteral("konto.abmelden")));
    abmelden_->setObjectName(QLatin1String(Stil::destruktiv));
    auto* abmeldenReihe = new QWidget;
    auto* r1 = new QHBoxLayout(abmeldenReihe);
    r1->setContentsMargins(0, 0, 0, 0);
    r1->addWidget(abmelden_);
    r1->addStretch(1);
    nurDieserLauf_ = new QLabel(Texte::text(QStringLiteral("konto.nurDieserLauf")));
    nurDieserLauf_->setTextFormat(Qt::PlainText);
    nurDieserLauf_->setWordWrap(true);
    nurDieserLauf_->setStyleSheet(QStringLiteral("color: %1;").arg(Stil::css(Stil::sekundaer())));
    // The sign-out button sits in a row widget with a stretch, so it keeps its natural width
    // instead of filling the card.
    angemeldet_ = spalteAus({Bausteine::zeile(Texte::text(QStringLiteral("konto.email")), email_),
                             nurDieserLauf_, Bausteine::trenner(), abmeldenReihe});

    auto* hinweis = new QLabel(Texte::text(QStringLiteral("konto.nichtAngemeldet")));
    hinweis->setTextFormat(Qt::PlainText);
    hinweis->setWordWrap(true);
    hinweis->setStyleSheet(QStringLiteral("color: %1;").arg(Stil::css(Stil::sekundaer())));
    anmelden_ = new QPushButton(Texte::text(QStringLiteral("konto.anmelden")));
    anmelden_->setObjectName(QLatin1String(Stil::prominent));
    auto* anmeldenReihe = new QWidget;
    auto* r2 = new QHBoxLayout(anmeldenReihe);
    r2->setContentsMargins(0, 0, 0, 0);
    r2->addWidget(anmelden_);
    r2->addStretch(1);
    abgemeldet_ = spalteAus({hinweis, anmeldenReihe});
    // Both faces go into the same card; zeige hides one, and a hidden widget takes no room in the
    // layout.
    kontoKarte->fuegeHinzu(angemeldet_);
    kontoKarte->fuegeHinzu(abgemeldet_);
    spalte->addWidget(kontoKarte);

    Konto& konto = kontext.konto();
    QPointer<Konto> k(&konto);
    // With the account as the receiver, the connection ends when either the button or the account
    // is destroyed.
    connect(abmelden_, &QPushButton::clicked, &konto, [k] {
        if (k) k->logout();
    });
    QPointer<SeitenKontext> v(&kontext);
    connect(anmelden_, &QPushButton::clicked, this, [v] {
        // The callback is fetched at the click and called only if one is set; the second pair of
        // parentheses is the call itself.
        if (v && v->onLogin()) v->onLogin()();
    });
    // Reads everything afresh from the account. Signed in with nurDiesenLauf() false, for example,
    // the e-mail and the sign-out button show but the note doesn't; signed out, the whole first
    // face is hidden.
    const auto zeige = [this, k] {
        if (!k) return;
        angemeldet_->setVisible(k->eingeloggt());
        abgemeldet_->setVisible(!k->eingeloggt());
        email_->setText(k->email());
        nurDieserLauf_->setVisible(k->eingeloggt() && k->nurDiesenLauf());
    };
    // Sets the starting state, since the signals below report only later changes.
    zeige();
    // All three signals run the same full refresh, so the order in which the account sends them
    // doesn't matter: the last one leaves the card current.
    connect(&konto, &Konto::eingeloggtGeaendert, this, zeige);
    connect(&konto, &Konto::emailGeaendert, this, zeige);
    connect(&konto, &Konto::nurDiesenLaufGeaendert, this, zeige);
}
