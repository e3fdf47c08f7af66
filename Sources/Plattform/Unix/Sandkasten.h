#pragma once

#include "Plattform/Unix/Kennung.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A bubblewrap (bwrap) sandbox for one program: the whole file system as it is, with a
// fresh /dev, and the places listed mounted over in order (a later place may lie inside an
// earlier one). Only existing places can be mounted over. A plan also holds what each place
// was when it was made, so that a place replaced under the same name (a new inode) makes
// the plan differ from the one a running sandbox was made with.
struct Sandkasten {
    enum class Art {
        verankert,    // bound onto itself, as it is: a mount point cannot be moved away
        leererOrdner, // an empty read-only folder in its place
        leereDatei,   // an empty file that can be neither read nor written in its place
        nurLesend,    // as it is, read-only
    };
    struct Ort {
        Art art;
        QString pfad; // absolute, links resolved
        // What lay there when the plan was made; nothing where only the name matters.
        std::optional<Kennung> kennung;

        bool operator==(const Ort&) const = default;
    };

    QString programm; // bwrap
    QList<Ort> orte;

    bool operator==(const Sandkasten&) const = default;

    // The arguments for `programm` that run `befehl` (program and its arguments) inside.
    QStringList argumente(const QStringList& befehl) const;

    // bwrap as found on PATH; "bwrap" when it is not there (starting it then fails).
    static QString standardProgramm();

    // Why no sandbox can be made with `programm` here, else nothing. Blocking (runs a
    // sandbox for a moment): call it off the main thread.
    struct Mangel {
        bool fehlt = false; // the program is not there at all
        QString ausgabe;    // else what it said when it failed
    };
    static std::optional<Mangel> pruefe(const QString& programm);
    // The same for this very plan: runs it with a program that does nothing.
    std::optional<Mangel> pruefe() const;
};
