#include "Vokami/Einstellungsfenster/MikrofonSeite.h"

#include "Vokami/Einstellungsfenster/Bausteine.h"
#include "Vokami/Einstellungsfenster/Bindung.h"
#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "VokamiCore/Texte/Texte.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

using Feld = SettingsModel::Feld;

MikrofonSeite::MikrofonSeite(SettingsView& view, QWidget* parent)
    : QWidget(parent)
    , view_(view) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* karte = new Karte(std::nullopt, Texte::text(QStringLiteral("mic.fuss")), this);
    auswahl_ = new QComboBox;
    auswahl_->setAccessibleName(Texte::text(QStringLiteral("mic.picker")));
    karte->fuegeHinzu(Bausteine::zeile(Texte::text(QStringLiteral("mic.picker")), auswahl_));
    spalte->addWidget(karte);
    fuelle();
    Bindung::auswahl(auswahl_, view.model(), Feld::mikrofonUID);
    connect(&view.model(), &SettingsModel::geaendert, this, [this](Feld f) {
        if (f == Feld::mikrofone) fuelle();
    });
}

void MikrofonSeite::fuelle() {
    const QSignalBlocker sperre(auswahl_);
    auswahl_->clear();
    auswahl_->addItem(Texte::text(QStringLiteral("mic.system")), QString());
    for (const Mikrofon& m : view_.model().mikrofone())
        auswahl_->addItem(m.name, m.uid);
    Bindung::zeigeAuswahl(auswahl_, view_.model().text(Feld::mikrofonUID));
}
