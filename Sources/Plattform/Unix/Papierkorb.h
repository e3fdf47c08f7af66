#pragma once

#include "Plattform/Unix/GepruefterOrt.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The freedesktop Trash an entry goes to, worked on through open folders: the home trash
// ($XDG_DATA_HOME/Trash) when the entry lies on its file system, else $topdir/.Trash-$uid
// at the top of the entry's file system (created 0700, never through a link). The info
// file is written first (O_EXCL reserves the name), then the entry is renamed into
// files/ relative to its open folder, without replacing anything.
class Papierkorb {
public:
    // Asked of every folder the trash is made in or is, before anything is made there: true
    // when it must not change (the trash is then refused).
    using Sperre = std::function<bool(int ordnerFd)>;

    // The trash for the entry, created when missing; nullopt with `fehler` when there is none
    // or `gesperrt` refused one of its folders.
    static std::optional<Papierkorb> fuer(const GepruefterOrt& eintrag, const Sperre& gesperrt,
                                          QString& fehler);

    // Moves the entry in; "" on success, else why not (the entry then stays where it was).
    QString nimmAuf(const GepruefterOrt& eintrag) const;

private:
    Papierkorb(std::shared_ptr<Deskriptor> dateien, std::shared_ptr<Deskriptor> infos);

    std::shared_ptr<Deskriptor> dateien_;
    std::shared_ptr<Deskriptor> infos_;
};
