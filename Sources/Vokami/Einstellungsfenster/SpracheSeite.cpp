/*
 * Two cards are built in turn, each holding one combo box that is filled from Sprache::alle() and
 * then tied to a model field through Bindung::auswahl. The dictation box uses the plain binding,
 * while the interface box passes a handler that hands the chosen code to the page actions.
 */
#include "Vokami/Einstellungsfenster/SpracheSeite.h"

#include "Vokami/Einstellungsfenster/Bausteine.h"
#include "Vokami/Einstellungsfenster/Bindung.h"
#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "VokamiCore/Einstellungen/Sprache.h"
#include "VokamiCore/Texte/Texte.h"

#include <QComboBox>
#include <QPointer>
#include <QVBoxLayout>

using Feld = SettingsModel::Feld;

namespace {

QComboBox* sprachen() {
    auto* box = new QComboBox;
    for (const Sprache& s : Sprache::alle())
        box->addItem(s.anzeige(), s.code());
    return box;
}

} // namespace

SpracheSeite::SpracheSeite(SeitenKontext& kontext, QWidget* parent)
    : QWidget(parent) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(16);

    auto* diktatKarte =
        new Karte(std::nullopt, Texte::text(QStringLiteral("lang.diktat.fuss")), this);
    diktat_ = sprachen();
    // Added here and not in sprachen(), because the interface box shares that list and must not
    // offer automatic detection.
    diktat_->addItem(Texte::text(QStringLiteral("lang.auto")), QString());
    diktat_->setAccessibleName(Texte::text(QStringLiteral("lang.diktat")));
    diktatKarte->fuegeHinzu(Bausteine::zeile(Texte::text(QStringLiteral("lang.diktat")), diktat_));
    spalte->addWidget(diktatKarte);
    // QComboBox selects an entry by itself as soon as the first one is added, so the binding comes
    // after filling and does not see that change.
    Bindung::auswahl(diktat_, kontext.model(), Feld::diktatSprache);

    auto* appKarte = new Karte(std::nullopt, Texte::text(QStringLiteral("lang.app.fuss")), this);
    oberflaeche_ = sprachen();
    oberflaeche_->setAccessibleName(Texte::text(QStringLiteral("lang.app")));
    appKarte->fuegeHinzu(Bausteine::zeile(Texte::text(QStringLiteral("lang.app")), oberflaeche_));
    spalte->addWidget(appKarte);
    // The pointer turns null when the context is destroyed, so a late selection then does nothing.
    QPointer<SeitenKontext> v(&kontext);
    Bindung::auswahl(oberflaeche_, kontext.model(), Feld::uiSprache, [v](const QString& code) {
        if (v) v->aktionen().waehleUiSprache(code);
    });
}
