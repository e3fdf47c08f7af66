#include "Vokami/Einstellungsfenster/OrdnerDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace OrdnerDialog {

QString frage(QWidget* eltern) {
    // What QFileDialog::getExistingDirectory builds, kept at hand for its answer.
    QFileDialog dialog(eltern);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return dialog.exec() == QDialog::Accepted ? gewaehlt(dialog) : QString();
}

QString gewaehlt(const QFileDialog& dialog) {
    const QStringList auswahl = dialog.selectedFiles();
    // One folder is chosen: several selected are the ones a typed path passed through.
    if (auswahl.size() <= 1) return auswahl.value(0);
    if (const auto* feld = dialog.findChild<const QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        const QString text = feld->text().trimmed();
        const QString pfad = dialog.directory().absoluteFilePath(text);
        if (!text.isEmpty() && QFileInfo(pfad).isDir()) return QDir::cleanPath(pfad);
    }
    // The newest selection is the last folder typed.
    return auswahl.last();
}

} // namespace OrdnerDialog
