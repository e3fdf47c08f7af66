#pragma once

#include "Plattform/Unix/Deskriptor.h"
#include "Plattform/Unix/Kennung.h"

#include <QList>
#include <QString>

#include <memory>

// An entry of the file system as the kernel found it: the folder that holds it, held open
// (O_PATH), and its name in that folder. Whatever acts on the entry acts relative to that
// descriptor, so no link swapped in later leads it elsewhere. `fehler` is the errno of a
// failed lookup (ELOOP: more than 40 links); then there is no folder. An entry that exists
// is held open as well (O_PATH, never following a link), so what was checked is what is
// read; `weg` is what every folder and link the lookup went through is.
struct Kernort {
    std::shared_ptr<const Deskriptor> ordner;
    std::shared_ptr<const Deskriptor> selbst; // the entry itself when it exists
    QList<Kennung> weg;
    QString name;         // empty: the root folder itself
    QString pfad;         // the folder's path as the kernel names it, with the name
    bool da = false;      // the entry exists
    bool verweis = false; // it is a symbolic link (only when the last link was not followed)
    int fehler = 0;

    bool gefunden() const { return fehler == 0; }
    int ordnerFd() const { return ordner ? ordner->fd() : -1; }
    int fd() const { return selbst ? selbst->fd() : -1; }
};
