/*
 * Puts one text field into a card and leaves the link between field and setting to the binding;
 * the class itself keeps only the field's pointer.
 */
#include "Vokami/Einstellungsfenster/ProfilFeld.h"

#include "Vokami/Einstellungsfenster/Bausteine.h"
#include "Vokami/Einstellungsfenster/Bindung.h"

#include <QLineEdit>

ProfilFeld::ProfilFeld(const QString& titel, const QString& platzhalter, SettingsModel& model,
                       SettingsModel::Feld feld, QWidget* parent)
    : Karte(titel, std::nullopt, parent)
    , feld_(Bausteine::feld(platzhalter)) {
    feld_->setAccessibleName(titel);
    fuegeHinzu(feld_);
    Bindung::text(feld_, model, feld);
}
