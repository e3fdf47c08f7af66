#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// An installed application as its .desktop entry describes it (freedesktop Desktop Entry),
// looked up in the XDG application folders, the user's first.
struct Anwendungseintrag {
    QString id;            // file name without ".desktop", sub-folders joined with "-"
    QString datei;         // path of the entry
    QString name;          // Name, as written without locale
    QStringList namen;     // Name and every localised Name[…]
    QString fensterklasse; // StartupWMClass
    QStringList befehl;    // Exec split into program and arguments, field codes removed

    // The entry whose id or any Name equals `name` (case-insensitive), of Type=Application
    // and not Hidden.
    static std::optional<Anwendungseintrag> finde(const QString& name);
    // One entry file; nullopt when it is not a launchable application.
    static std::optional<Anwendungseintrag> lies(const QString& datei, const QString& id);
    // Exec split as the Desktop Entry rules say (quoted arguments, escapes), with the field
    // codes for files and URLs dropped and %c, %k, %i, %% filled in.
    static QStringList zerlegeExec(const QString& exec, const QString& name, const QString& icon,
                                   const QString& datei);
};
