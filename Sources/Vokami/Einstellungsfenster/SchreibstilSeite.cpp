/*
 * Builds two cards, each with a combo box bound to its own field of the settings model. The boxes
 * are filled once, in the constructor, and each entry pairs a title for display with a raw value
 * as its item data.
 */
#include "Vokami/Einstellungsfenster/SchreibstilSeite.h"

#include "Vokami/Einstellungsfenster/Bausteine.h"
#include "Vokami/Einstellungsfenster/Bindung.h"
#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "VokamiCore/Einstellungen/DiktatProfil.h"
#include "VokamiCore/Einstellungen/Schreibstil.h"
#include "VokamiCore/Texte/Texte.h"

#include <QComboBox>
#include <QVBoxLayout>

using Feld = SettingsModel::Feld;

SchreibstilSeite::SchreibstilSeite(SeitenKontext& kontext, QWidget* parent)
    : QWidget(parent) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(16);

    auto* stilKarte = new Karte(std::nullopt, Texte::text(QStringLiteral("stil.fuss")), this);
    stil_ = new QComboBox;
    // The raw value identifies an entry independently of its title, so the wording can change
    // without touching the value.
    for (const Schreibstil& s : Schreibstil::alle())
        stil_->addItem(Texte::text(s.titelKey()), s.rohwert());
    const QString stilLabel = Texte::text(QStringLiteral("stil.picker"));
    stil_->setAccessibleName(stilLabel);
    stilKarte->fuegeHinzu(Bausteine::zeile(stilLabel, stil_));
    spalte->addWidget(stilKarte);
    // Bound only after the entries are in, so that a stored value has an entry to match and the
    // filling is not taken for a pick.
    Bindung::auswahl(stil_, kontext.model(), Feld::schreibstil);

    const QString profilTitel = Texte::text(QStringLiteral("diktatprofil.titel"));
    auto* profilKarte =
        new Karte(profilTitel, Texte::text(QStringLiteral("diktatprofil.fuss")), this);
    profil_ = new QComboBox;
    for (const DiktatProfil& p : DiktatProfil::alle())
        profil_->addItem(Texte::text(p.titelKey()), p.rohwert());
    // The box stands in the card without a labelled row, as the card's title already names it;
    // screen readers get that title here.
    profil_->setAccessibleName(profilTitel);
    profilKarte->fuegeHinzu(profil_);
    spalte->addWidget(profilKarte);
    Bindung::auswahl(profil_, kontext.model(), Feld::diktatProfil);
}
