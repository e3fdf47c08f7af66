#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The look the account views share: colours, fonts and the styling of their fields,
// buttons and links. Fonts are named explicitly so pictures are the same everywhere.
namespace KontoStil {

QColor cyan(); // sRGB 0.49, 0.84, 1.0
QColor rot();
QColor gruen();
QColor grau();

// A rounded-border text field; passwort: masked.
void feld(QLineEdit* feld, const QString& platzhalter, bool passwort = false);
// The prominent main button, tinted cyan, full width.
void hauptKnopf(QPushButton* knopf);
// A borderless link in grey at caption size.
void link(QPushButton* knopf, const QString& text);
// A line of outside or fixed text, never read as rich text.
void zeile(QLabel* label, const QColor& farbe, double pixel, bool mittig = true);

} // namespace KontoStil
