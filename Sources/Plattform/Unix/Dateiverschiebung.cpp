#include "Plattform/Unix/Dateiverschiebung.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Dateiverschiebung {
namespace {

QString beschreibe(int fehler) {
    if (fehler == EEXIST || fehler == ENOTEMPTY) return QStringLiteral("Ziel existiert bereits");
    return QString::fromLocal8Bit(std::strerror(fehler));
}

QString kopiereUndEntferne(const QString& quelle, const QString& ziel) {
    const QFileInfo info(quelle);
    if (info.isDir() && !info.isSymLink())
        return QStringLiteral("Ordner lassen sich nicht zwischen Dateisystemen verschieben");
    if (QFileInfo(ziel).exists() || QFileInfo(ziel).isSymLink())
        return QStringLiteral("Ziel existiert bereits");
    QFile original(quelle);
    if (!original.copy(ziel)) return original.errorString();
    if (!QFile::remove(quelle)) {
        QFile::remove(ziel);
        return QStringLiteral("Quelle konnte nicht entfernt werden");
    }
    return {};
}

} // namespace

QString verschiebe(const QString& quelle, const QString& ziel) {
    const QByteArray q = QFile::encodeName(quelle);
    const QByteArray z = QFile::encodeName(ziel);
    if (::renameat2(AT_FDCWD, q.constData(), AT_FDCWD, z.constData(), RENAME_NOREPLACE) == 0)
        return {};
    const int fehler = errno;
    if (fehler == EXDEV) return kopiereUndEntferne(quelle, ziel);
    if (fehler == EINVAL && QFileInfo(quelle).isFile()) {
        // File systems without RENAME_NOREPLACE: a hard link also refuses to replace.
        if (::link(q.constData(), z.constData()) != 0) return beschreibe(errno);
        ::unlink(q.constData());
        return {};
    }
    return beschreibe(fehler);
}

} // namespace Dateiverschiebung
