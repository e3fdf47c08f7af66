#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/stat.h>

// Which mount an entry lies on, as the kernel counts mounts (statx STATX_MNT_ID): a file
// bind-mounted into a folder lies on a mount of its own, unlike the folder's other entries,
// though device and inode may be those of a file elsewhere. Also what file system an open
// entry lies on, where in its file system a mount starts, and which mounts show an entry
// or something in it elsewhere (/proc/self/mountinfo, read afresh on every call).
namespace Einhaengung {

// An entry's status with its mount; `mount` empty where the kernel does not say.
struct Stand {
    struct stat st {};
    std::optional<quint64> mount;
};

// The entry `name` in the open folder: no link followed, a mount on it crossed (as opening
// it would); nothing when it cannot be asked.
std::optional<Stand> von(int ordnerFd, const char* name);
// The entry an open descriptor (O_PATH too) stands for.
std::optional<Stand> von(int fd);

// Whether the open entry lies on /proc.
bool aufProc(int fd);

// Where in its file system the mount starts, unescaped ("/1234/environ" for a bound
// /proc/self/environ); nothing when the mount is not found.
std::optional<QString> wurzel(quint64 mount);

// One line of the mount table.
struct Zeile {
    QByteArray id;
    QByteArray geraet; // "major:minor"
    QString wurzel;    // where in its file system the mount starts
    QString punkt;     // where it is mounted
};
// The mount table as it is now.
QList<Zeile> tabelle();
// The mount points (as this process sees them) of every other mount in `t` whose source
// is the open entry or lies in it: a subfolder of it bound elsewhere shows its files there.
QStringList sichtenAus(const QList<Zeile>& t, int fd);

} // namespace Einhaengung
