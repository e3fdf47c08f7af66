#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A bubblewrap (bwrap) sandbox for one program: the whole file system as it is, with a
// fresh /dev, and the places listed mounted over in order (a later place may lie inside an
// earlier one). Only existing places can be mounted over.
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
};
