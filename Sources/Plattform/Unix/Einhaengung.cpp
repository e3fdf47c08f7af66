/*
 * Tells which mount an open file or folder lies on and at which other mount points the same entry
 * can show up. statx supplies the file's identity and mount ID, /proc/self/mountinfo the list of
 * mounts, and the mount ID joins the two. Whatever cannot be determined comes back as nullopt,
 * false or an empty list.
 */
#include "Plattform/Unix/Einhaengung.h"

#include "Plattform/Unix/Kernpfad.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

namespace Einhaengung {
namespace {

std::optional<Stand> frage(int ordnerFd, const char* name, int flags) {
    struct statx x {};
    if (::statx(ordnerFd, name, flags | AT_STATX_SYNC_AS_STAT,
                STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_MNT_ID, &x) != 0)
        return std::nullopt;
    Stand s;
    s.st.st_dev = makedev(x.stx_dev_major, x.stx_dev_minor);
    s.st.st_ino = x.stx_ino;
    s.st.st_mode = x.stx_mode;
    s.st.st_nlink = x.stx_nlink;
    // The kernel says in the mask whether it filled in the mount ID; without that bit the number
    // means nothing.
    if (x.stx_mask & STATX_MNT_ID) s.mount = x.stx_mnt_id;
    return s;
}

// mountinfo writes space, tab, newline and backslash as \ooo.
QByteArray entschluesselt(const QByteArray& feld) {
    QByteArray s;
    for (qsizetype i = 0; i < feld.size(); ++i) {
        // \040 is octal for 32, a space. With fewer than three characters behind it, the backslash
        // is kept.
        if (feld[i] == '\\' && i + 3 < feld.size()) {
            bool ok = false;
            const int wert = feld.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                s += static_cast<char>(wert);
                i += 3;
                continue;
            }
        }
        s += feld[i];
    }
    return s;
}

// The added slash keeps /home2 from counting as inside /home. The root needs its own case, since
// "//" would match no normal path.
bool gleichOderDarin(const QString& pfad, const QString& ordner) {
    return ordner == QLatin1String("/") || pfad == ordner || pfad.startsWith(ordner + u'/');
}

} // namespace

// "<id> <parent> <major:minor> <root> <mount point> ..."
QList<Zeile> tabelle() {
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<Zeile> zeilen;
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        const QList<QByteArray> felder = zeile.split(' ');
        // Fields are unescaped after the split, so a space in a mount point cannot shift them. The
        // empty piece after the last newline drops out here.
        if (felder.size() > 4)
            zeilen.append({felder[0], felder[2], QFile::decodeName(entschluesselt(felder[3])),
                           QFile::decodeName(entschluesselt(felder[4]))});
    }
    return zeilen;
}

std::optional<Stand> von(int ordnerFd, const char* name) {
    return frage(ordnerFd, name, AT_SYMLINK_NOFOLLOW);
}

std::optional<Stand> von(int fd) {
    if (fd < 0) return std::nullopt;
    // With AT_EMPTY_PATH the empty name stands for the descriptor itself.
    return frage(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW);
}

bool aufProc(int fd) {
    struct statfs fs {};
    return fd >= 0 && ::fstatfs(fd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

std::optional<QString> wurzel(quint64 mount) {
    const QByteArray id = QByteArray::number(mount);
    for (const Zeile& z : tabelle())
        if (z.id == id) return z.wurzel;
    return std::nullopt;
}

// For example, /mnt/a/b on a mount of root /data at /mnt is /data/a/b inside its file system.
// Another mount of the same device with root /data/a contains it, so that mount's point is
// returned.
QStringList sichtenAus(const QList<Zeile>& zeilen, int fd) {
    const std::optional<Stand> stand = von(fd);
    const QString pfad = Kernpfad::pfadVon(fd);
    if (!stand || !stand->mount || pfad.isEmpty()) return {};
    const QByteArray id = QByteArray::number(*stand->mount);
    const auto eigene =
        std::find_if(zeilen.cbegin(), zeilen.cend(), [&](const Zeile& z) { return z.id == id; });
    // The path must lie under its own mount point, or cutting off that prefix below would give a
    // wrong rest.
    if (eigene == zeilen.cend() || !gleichOderDarin(pfad, eigene->punkt)) return {};
    // The entry as its file system names it: the mount's start and the rest of the path.
    const QString rest =
        eigene->punkt == QLatin1String("/") ? pfad.mid(1) : pfad.mid(eigene->punkt.size() + 1);
    const QString quelle =
        rest.isEmpty() ? eigene->wurzel : Kernpfad::verbinde(eigene->wurzel, rest);
    QStringList punkte;
    for (const Zeile& z : zeilen)
        if (z.id != id && z.geraet == eigene->geraet && gleichOderDarin(z.wurzel, quelle))
            punkte << z.punkt;
    return punkte;
}

} // namespace Einhaengung
