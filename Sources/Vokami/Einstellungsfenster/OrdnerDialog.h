#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The folder dialog of the folders page. Qt's own dialog selects each folder a typed path
// passes through while its window is not the active one (as in the moment between its
// completion list closing and the dialog taking the focus back), and then answers with the
// first of them: the parent of the folder its field shows. Here the answer is what the field
// names in that case.
namespace OrdnerDialog {

// Asks for a folder; empty when the user cancelled.
QString frage(QWidget* eltern);

// The folder an accepted dialog chose.
QString gewaehlt(const QFileDialog& dialog);

} // namespace OrdnerDialog
