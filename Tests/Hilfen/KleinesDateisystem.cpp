/*
 * Mounts a tmpfs of limited size so tests can meet a full disk. fuelle() uses up the space with a
 * filler file, leere() removes that file to free it again, and the destructor unmounts.
 */
#include "Hilfen/KleinesDateisystem.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

KleinesDateisystem::KleinesDateisystem(QString ordner, int kib)
    : ordner_(std::move(ordner))
    , fueller_(ordner_ + QStringLiteral("/.fueller")) {
    QDir().mkpath(ordner_);
    // For example, kib 64 gives "mode=0700,size=64k".
    const QByteArray optionen =
        QByteArrayLiteral("mode=0700,size=") + QByteArray::number(kib) + "k";
    if (::mount("tmpfs", QFile::encodeName(ordner_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                optionen.constData()) == 0)
        gemountet_ = true;
    else
        fehler_ = QStringLiteral("mount tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
}

KleinesDateisystem::~KleinesDateisystem() {
    // A lazy unmount detaches the folder even while files in it are still open.
    if (gemountet_) ::umount2(QFile::encodeName(ordner_).constData(), MNT_DETACH);
}

bool KleinesDateisystem::fuelle() {
    if (!gemountet_) return false;
    const int fd = ::open(QFile::encodeName(fueller_).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Whole pages first, then single bytes: tmpfs hands out pages, so at the end not even
    // a byte of a new file fits.
    const QByteArray seite(4096, 'f');
    while (::write(fd, seite.constData(), size_t(seite.size())) > 0) {
    }
    while (::write(fd, "f", 1) == 1) {
    }
    // errno is read before close, which could overwrite it. Only a full disk counts as success,
    // not another write error.
    const bool voll = errno == ENOSPC;
    ::close(fd);
    return voll && frei() == 0;
}

void KleinesDateisystem::leere() {
    QFile::remove(fueller_);
}

qint64 KleinesDateisystem::frei() const {
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(ordner_).constData(), &st) != 0) return -1;
    // Free blocks times block size: 16 blocks of 4096 bytes are 65536 bytes.
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}
