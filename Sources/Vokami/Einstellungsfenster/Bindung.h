#pragma once

#include "Vokami/Einstellungsfenster/SettingsModel.h"

#include <functional>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QObject;
class QSlider;

// The one way pages tie controls to the settings model. Model → control happens with the
// control's signals blocked and only when the shown value differs (a field keeps its caret);
// control → model happens only from what the user does (edits, picks, clicks, slider
// moves), so loading the model never stores values again or asks questions.
namespace Bindung {

using Feld = SettingsModel::Feld;

// Runs zeige now and after every change of the field, while kontext lives.
void folge(SettingsModel& model, Feld feld, QObject* kontext, std::function<void()> zeige);

// A text field edits a text field of the model.
void text(QLineEdit* feld, SettingsModel& model, Feld modellFeld);
// A combo box whose items carry their stored value as item data (Qt::UserRole); a value
// no item carries selects nothing and is kept in the model.
void auswahl(QComboBox* box, SettingsModel& model, Feld feld);
// The same, but a pick goes to waehle (e.g. to ask a question) instead of the model.
void auswahl(QComboBox* box, SettingsModel& model, Feld feld,
             std::function<void(const QString&)> waehle);
// A checkable button (check box, switch) edits a Boolean field.
void schalter(QAbstractButton* knopf, SettingsModel& model, Feld feld);
// A slider edits a number field in whole steps of its own scale.
void schieber(QSlider* schieber, SettingsModel& model, Feld feld);

// Selects the item carrying wert, or none; never emits.
void zeigeAuswahl(QComboBox* box, const QString& wert);

} // namespace Bindung
