#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// Fields of the list pages (snippets, folders, tool servers): built in the field box, and
// shown from the model only when their text differs, with signals blocked, so the field
// being typed in keeps its caret and nothing is echoed back into the list.
namespace ListenFeld {

QLineEdit* zeile(const QString& platzhalter);
// A plain-text field one line high that grows with its text up to maxZeilen, then scrolls.
QPlainTextEdit* mehrzeilig(const QString& platzhalter, int maxZeilen);

void zeige(QLineEdit* feld, const QString& text);
void zeige(QPlainTextEdit* feld, const QString& text);

} // namespace ListenFeld
