#pragma once

#include "Plattform/Unix/GepruefterOrt.h"

#include <QString>

#include <memory>
#include <optional>

// The freedesktop Trash an entry goes to, worked on through open folders: the home trash
// ($XDG_DATA_HOME/Trash) when the entry lies on its file system, else $topdir/.Trash-$uid
// at the top of the entry's file system (created 0700, never through a link). The info
// file is written first (O_EXCL reserves the name), then the entry is renamed into
// files/ relative to its open folder, without replacing anything.
class Papierkorb {
public:
    // The trash for the entry, created when missing; nullopt with `fehler` when there is none.
    static std::optional<Papierkorb> fuer(const GepruefterOrt& eintrag, QString& fehler);

    // Its files folder as the kernel names it.
    const QString& pfad() const { return pfad_; }
    // Moves the entry in; "" on success, else why not (the entry then stays where it was).
    QString nimmAuf(const GepruefterOrt& eintrag) const;

private:
    Papierkorb(std::shared_ptr<Deskriptor> dateien, std::shared_ptr<Deskriptor> infos,
               QString pfad);

    std::shared_ptr<Deskriptor> dateien_;
    std::shared_ptr<Deskriptor> infos_;
    QString pfad_;
};
