#pragma once

#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"

class QLineEdit;

// A card with a title and one single-line field bound to a text setting; every keystroke
// stores the text. Its placeholder is the only hint it shows.
class ProfilFeld : public Karte {
    Q_OBJECT
public:
    ProfilFeld(const QString& titel, const QString& platzhalter, SettingsModel& model,
               SettingsModel::Feld feld, QWidget* parent = nullptr);

    QLineEdit* feld() const { return feld_; }

private:
    QLineEdit* feld_;
};
