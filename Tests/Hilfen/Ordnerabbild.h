#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Everything below the folder, hidden entries too: each entry's path, and its content,
// link target or "/", sorted. Two snapshots are equal when nothing below changed.
inline QStringList ordnerabbild(const QString& wurzel) {
    QStringList eintraege;
    QDirIterator it(wurzel, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        const QFileInfo i = it.fileInfo();
        QString e = pfad.mid(wurzel.size());
        if (i.isSymLink())
            e += " -> " + i.symLinkTarget();
        else if (i.isDir())
            e += "/";
        else {
            QFile f(pfad);
            e += " = " + (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : "?");
        }
        eintraege << e;
    }
    eintraege.sort();
    return eintraege;
}
