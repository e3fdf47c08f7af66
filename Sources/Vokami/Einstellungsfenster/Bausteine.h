#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// Small builders the settings pages share.
namespace Bausteine {

// A row: the label in grey (after the pictogram named symbol, when given), a flexible
// space, then the value control.
QWidget* zeile(const QString& label, QWidget* wert, const QString& symbol = {});
// A divider 1 px high in the separator colour.
QWidget* trenner();
// A single-line field in the field box (padded, rounded, the field colour).
QLineEdit* feld(const QString& platzhalter);

} // namespace Bausteine
