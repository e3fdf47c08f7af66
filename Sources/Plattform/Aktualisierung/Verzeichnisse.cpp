/*
 * Works on names relative to an open folder descriptor instead of full paths; entferne() descends
 * by calling itself with the descriptor of the folder it is emptying.
 */
#include "Plattform/Aktualisierung/Verzeichnisse.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Verzeichnisse {

int oeffneOrdner(int ordner, const QString& name) {
    const QByteArray n = QFile::encodeName(name);
    return ::openat(ordner, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool entferne(int ordner, const QString& name) {
    const QByteArray n = QFile::encodeName(name);
    struct stat st {};
    // Something already gone counts as removed.
    if (::fstatat(ordner, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(ordner, n.constData(), 0) == 0;
    const int fd = oeffneOrdner(ordner, name);
    if (fd < 0) return false;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        // The call stands before ok, so one failure does not keep the remaining entries from being
        // tried.
        ok = entferne(::dirfd(d), QFile::decodeName(e->d_name)) && ok;
    }
    ::closedir(d);
    // Fails by itself if an entry stayed, since only an empty folder can be removed.
    return ::unlinkat(ordner, n.constData(), AT_REMOVEDIR) == 0 && ok;
}

QString zufallsName(const QString& praefix) {
    // Base 36 keeps the random part to digits and lower-case letters.
    return praefix + QString::number(QRandomGenerator::system()->generate64(), 36);
}

QString fehlerText(int fehler) {
    return QString::fromLocal8Bit(std::strerror(fehler));
}

} // namespace Verzeichnisse
