/*
 * Moves an entry from one open folder to another and refuses a destination name that is taken. A
 * single rename is tried first; EXDEV leads to copying and removing, EINVAL for a plain file to a
 * hard link and removing. On each of these ways the source goes last, after the destination is
 * complete. Failures travel as errno values and become text at the end.
 */
#include "Plattform/Unix/Dateiverschiebung.h"

#include "Plattform/Unix/Deskriptor.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Dateiverschiebung {
namespace {

QString beschreibe(int fehler) {
    if (fehler == EEXIST || fehler == ENOTEMPTY) return QStringLiteral("Ziel existiert bereits");
    return QString::fromLocal8Bit(std::strerror(fehler));
}

// The file's bytes into a new file at the destination, synced; errno on failure.
int kopiere(int quelle, int ziel) {
    char puffer[65536];
    for (;;) {
        const ssize_t n = ::read(quelle, puffer, sizeof puffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal that arrives before any byte was read is no failure; the read is repeated.
            if (errno == EINTR) continue;
            return errno;
        }
        // write may take less than it was given: of 65536 bytes read and 40000 written, the next
        // round starts at offset 40000 with 25536 left.
        for (ssize_t geschrieben = 0; geschrieben < n;) {
            const ssize_t w =
                ::write(ziel, puffer + geschrieben, static_cast<size_t>(n - geschrieben));
            if (w < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            geschrieben += w;
        }
    }
    // Synced before the caller removes the source, so a late write error shows while the original
    // still exists.
    return ::fsync(ziel) == 0 ? 0 : errno;
}

QString kopiereUndEntferne(int qo, const QByteArray& q, int zo, const QByteArray& z) {
    struct stat st {};
    if (::fstatat(qo, q.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return beschreibe(errno);
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("Ordner lassen sich nicht zwischen Dateisystemen verschieben");
    if (S_ISLNK(st.st_mode)) {
        QByteArray ziel(4096, '\0');
        const ssize_t n =
            ::readlinkat(qo, q.constData(), ziel.data(), static_cast<size_t>(ziel.size()));
        // readlinkat cuts a long target silently and adds no terminator, so a completely filled
        // buffer counts as too long.
        if (n <= 0 || n >= ziel.size()) return beschreibe(n < 0 ? errno : ENAMETOOLONG);
        ziel.truncate(n);
        if (::symlinkat(ziel.constData(), zo, z.constData()) != 0) return beschreibe(errno);
    } else if (S_ISREG(st.st_mode)) {
        Deskriptor lesen(::openat(qo, q.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!lesen.offen()) return beschreibe(errno);
        // O_EXCL makes the open fail when the name is taken. The source's permission bits are
        // passed on, less what the umask removes.
        Deskriptor schreiben(::openat(zo, z.constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                      st.st_mode & 07777));
        if (!schreiben.offen()) return beschreibe(errno);
        int fehler = kopiere(lesen.fd(), schreiben.fd());
        // Closing can still report a write error, so its result counts before the source is
        // touched.
        if (fehler == 0) fehler = schreiben.schliesse();
        if (fehler != 0) {
            ::unlinkat(zo, z.constData(), 0);
            return beschreibe(fehler);
        }
    } else {
        return QStringLiteral("Nur Dateien lassen sich zwischen Dateisystemen verschieben");
    }
    // If the source cannot be removed, the copy is withdrawn so that the entry does not end up in
    // both places.
    if (::unlinkat(qo, q.constData(), 0) != 0) {
        ::unlinkat(zo, z.constData(), 0);
        return QStringLiteral("Quelle konnte nicht entfernt werden");
    }
    return {};
}

} // namespace

QString verschiebe(const GepruefterOrt& quelle, const GepruefterOrt& ziel) {
    const int quellOrdner = quelle.ordnerFd();
    const int zielOrdner = ziel.ordnerFd();
    const QByteArray q = QFile::encodeName(quelle.name());
    const QByteArray z = QFile::encodeName(ziel.name());
    if (::renameat2(quellOrdner, q.constData(), zielOrdner, z.constData(), RENAME_NOREPLACE) == 0)
        return {};
    // Saved at once, since the calls below may overwrite errno.
    const int fehler = errno;
    if (fehler == EXDEV) return kopiereUndEntferne(quellOrdner, q, zielOrdner, z);
    struct stat st {};
    // EINVAL also comes from moving a folder into itself, so only plain files take the link route;
    // everything else reports the rename's error.
    if (fehler == EINVAL && ::fstatat(quellOrdner, q.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode)) {
        // File systems without RENAME_NOREPLACE: a hard link also refuses to replace.
        if (::linkat(quellOrdner, q.constData(), zielOrdner, z.constData(), 0) != 0)
            return beschreibe(errno);
        ::unlinkat(quellOrdner, q.constData(), 0);
        return {};
    }
    return beschreibe(fehler);
}

} // namespace Dateiverschiebung
