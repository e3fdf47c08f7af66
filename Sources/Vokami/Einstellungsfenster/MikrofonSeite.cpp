/*
 * Builds the combo box of input devices and keeps it in step with the settings model. The
 * constructor fills the list before binding it to the stored id; later, a change of the model's
 * device list rebuilds the entries, while its handler passes over changes of other fields.
 */
#include "Vokami/Einstellungsfenster/MikrofonSeite.h"

#include "Vokami/Einstellungsfenster/Bausteine.h"
#include "Vokami/Einstellungsfenster/Bindung.h"
#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "VokamiCore/Texte/Texte.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

using Feld = SettingsModel::Feld;

MikrofonSeite::MikrofonSeite(SeitenKontext& kontext, QWidget* parent)
    : QWidget(parent)
    , kontext_(kontext) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* karte = new Karte(std::nullopt, Texte::text(QStringLiteral("mic.fuss")), this);
    auswahl_ = new QComboBox;
    auswahl_->setAccessibleName(Texte::text(QStringLiteral("mic.picker")));
    karte->fuegeHinzu(Bausteine::zeile(Texte::text(QStringLiteral("mic.picker")), auswahl_));
    spalte->addWidget(karte);
    fuelle();
    Bindung::auswahl(auswahl_, kontext.model(), Feld::mikrofonUID);
    connect(&kontext.model(), &SettingsModel::geaendert, this, [this](Feld f) {
        if (f == Feld::mikrofone) fuelle();
    });
}

void MikrofonSeite::fuelle() {
    // Clearing and refilling moves the current index; the blocker keeps these moves from being
    // signalled as if the selection had changed.
    const QSignalBlocker sperre(auswahl_);
    auswahl_->clear();
    auswahl_->addItem(Texte::text(QStringLiteral("mic.system")), QString());
    for (const Mikrofon& m : kontext_.model().mikrofone())
        auswahl_->addItem(m.name, m.uid);
    // The rebuild loses the selection, so it is set again from the stored id.
    Bindung::zeigeAuswahl(auswahl_, kontext_.model().text(Feld::mikrofonUID));
}
