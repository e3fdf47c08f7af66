// The folder the folders page takes from an accepted folder dialog.
#include "Vokami/Einstellungsfenster/OrdnerDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Qt's dialog left with the folders a typed path passed through selected, as it is when that
// path was typed while its window was not the active one, answers with the first of them;
// the page takes the folder the field names, whether typed whole or relative to the dialog's
// folder. A field that names none gives the newest selection; one selection is Qt's answer.
TEST(OrdnerDialog, NimmtDenOrdnerDenDasFeldNennt) {
    QTemporaryDir wurzel;
    ASSERT_TRUE(wurzel.isValid());
    const QString basis = QDir::cleanPath(wurzel.path());
    ASSERT_TRUE(QDir(basis).mkpath(QStringLiteral("Ablage/Innen")));
    struct Fall {
        QStringList ausgewaehlt; // relative to the dialog's folder; "." is the folder itself
        QString feld;
        QString erwartet;
    };
    const Fall faelle[] = {
        {{"Ablage"}, "Ablage", "Ablage"},
        {{".", "Ablage"}, basis + "/Ablage", "Ablage"},
        {{".", "Ablage"}, "Ablage", "Ablage"},
        {{".", "Ablage", "Ablage/Innen"}, "Ablage/Innen/", "Ablage/Innen"},
        {{".", "Ablage/Innen"}, "\"Ablage\" \"Innen\"", "Ablage/Innen"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ausgewaehlt.join(u' ').toStdString() + " | " + f.feld.toStdString());
        QFileDialog dialog;
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setDirectory(basis);
        auto* liste = dialog.findChild<QListView*>(QStringLiteral("listView"));
        auto* modell = dialog.findChild<QFileSystemModel*>();
        auto* feld = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(liste && modell && feld);
        feld->setText(f.feld);
        liste->selectionModel()->clearSelection();
        for (const QString& name : f.ausgewaehlt)
            liste->selectionModel()->select(modell->index(QDir::cleanPath(basis + u'/' + name)),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
        ASSERT_EQ(dialog.selectedFiles().size(), f.ausgewaehlt.size());
        EXPECT_EQ(OrdnerDialog::gewaehlt(dialog), basis + u'/' + f.erwartet);
    }
}
