#pragma once

#include <QString>

#include <sys/types.h>

// Whether a folder of the program's own (the settings folder) is the user's alone, found
// before anything in it is read, bound or believed: another user who made it first could
// otherwise listen on its socket, hold its lock or change the settings in it. The folder
// must belong to the user; it, a link naming it and every entry in it must belong to no
// other user (root aside). A missing folder is made 0700; one of the user's that others may
// enter is closed to 0700; a foreign one is left exactly as it is.
struct PrivaterOrdner {
    enum class Befund { privat, fremd, unbrauchbar };

    // Makes, closes or refuses `ordner` as above.
    static PrivaterOrdner pruefe(const QString& ordner);

    Befund befund = Befund::privat;
    QString stelle;      // what is not the user's: the folder, the link or an entry
    uid_t besitzer = 0;  // fremd: whose it is
    QString systemgrund; // unbrauchbar: the system's reason

    bool privat() const { return befund == Befund::privat; }
    // The owner as "name (uid)", or the uid alone.
    QString besitzerName() const;
    // Why, for the log: "gehört nobody (65534)" or the system's reason.
    QString grund() const;
};
