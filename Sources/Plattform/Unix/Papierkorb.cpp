/*
 * Picks or makes the trash folder for an entry and moves the entry into it by rename, without
 * copying data. fuer() comes first: it chooses between the home trash and one at the top of the
 * entry's file system, asks the caller's check about the folders involved, and keeps "files" and
 * "info" open. nimmAuf() then works through those descriptors and the entry's own open folder. For
 * each candidate name it writes the info file before the rename and removes it again if the rename
 * fails, so a failed attempt does not keep its name.
 */
#include "Plattform/Unix/Papierkorb.h"

#include "Plattform/Unix/Kernpfad.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString fehlerText(int fehler) {
    return QString::fromLocal8Bit(std::strerror(fehler));
}

// A folder below `ordner`, made 0700 when missing, opened without following a link.
Deskriptor unterordner(int ordner, const char* name) {
    // A name that exists already is fine here; the open below decides, and fails for a link or a
    // file. The mode applies only to a folder made now.
    if (::mkdirat(ordner, name, 0700) != 0 && errno != EEXIST) return Deskriptor();
    return Deskriptor(::openat(ordner, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool schreibeGanz(int fd, const QByteArray& bytes) {
    for (qsizetype geschrieben = 0; geschrieben < bytes.size();) {
        // write() may take only part of the bytes, so the loop goes on from where it stopped and
        // repeats a call broken by a signal.
        const ssize_t n = ::write(fd, bytes.constData() + geschrieben,
                                  static_cast<size_t>(bytes.size() - geschrieben));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        geschrieben += n;
    }
    // The info is to be on disk before the entry moves, and a late write error shows up here.
    return ::fsync(fd) == 0;
}

// The top folder of the file system the folder lies on.
Deskriptor oberstes(int ordner) {
    Deskriptor stand(::openat(ordner, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat hier {};
    if (!stand.offen() || ::fstat(stand.fd(), &hier) != 0) return Deskriptor();
    for (;;) {
        Deskriptor oben(::openat(stand.fd(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat dort {};
        if (!oben.offen() || ::fstat(oben.fd(), &dort) != 0) return Deskriptor();
        // Another device above means `stand` is the top of this file system. The same inode again
        // means the root was reached, whose ".." is itself.
        if (dort.st_dev != hier.st_dev || dort.st_ino == hier.st_ino) return stand;
        stand = std::move(oben);
        hier = dort;
    }
}

} // namespace

// Takes over two open folders, which fuer() has checked. Copies of the object share the same
// descriptors.
Papierkorb::Papierkorb(std::shared_ptr<Deskriptor> dateien, std::shared_ptr<Deskriptor> infos)
    : dateien_(std::move(dateien))
    , infos_(std::move(infos)) {}

std::optional<Papierkorb> Papierkorb::fuer(const GepruefterOrt& geprueft, const Sperre& gesperrt,
                                           QString& fehler) {
    const Kernort& eintrag = geprueft.ort();
    struct stat quelle {};
    // The holding folder's device is taken, since the rename starts from that folder; it decides
    // below which trash can be used.
    if (!eintrag.gefunden() || ::fstat(eintrag.ordnerFd(), &quelle) != 0) {
        fehler = fehlerText(eintrag.gefunden() ? errno : eintrag.fehler);
        return std::nullopt;
    }
    const QString keiner = QStringLiteral("Kein Papierkorb für diesen Ort");
    // Asks the caller's check and sets the error text on refusal, so a caller below needs only to
    // return.
    const auto frei = [&](int ordner) {
        if (!gesperrt(ordner)) return true;
        fehler = keiner;
        return false;
    };
    QString daten = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored like an unset one.
    if (daten.isEmpty() || !QDir::isAbsolutePath(daten))
        daten = QDir::homePath() + QStringLiteral("/.local/share");
    // The deepest folder of it that exists is asked before the rest is made.
    QString da = QDir::cleanPath(daten);
    // With only "/home/u" present, "/home/u/.local/share" is shortened to "/home/u", and that
    // folder is asked about before mkpath() creates anything in it. The loop stops at "/" at the
    // latest.
    while (!QFileInfo(da).isDir() && da != QLatin1String("/"))
        da = QFileInfo(da).path();
    const Deskriptor vorhanden(
        ::open(QFile::encodeName(da).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (vorhanden.offen() && !frei(vorhanden.fd())) return std::nullopt;
    QDir().mkpath(daten);
    // Links on the way are followed, so the folder really reached is the one checked and used.
    const Deskriptor heimDaten = Kernpfad::alsOrdner(Kernpfad::ziel(daten));
    Deskriptor wurzel;
    struct stat heim {};
    // A rename cannot cross file systems, so the home trash serves only entries on its own device.
    if (heimDaten.offen() && ::fstat(heimDaten.fd(), &heim) == 0 && heim.st_dev == quelle.st_dev) {
        if (!frei(heimDaten.fd())) return std::nullopt;
        wurzel = unterordner(heimDaten.fd(), "Trash");
    } else if (const Deskriptor oben = oberstes(eintrag.ordnerFd()); oben.offen()) {
        // Asked before the trash folder is made in it.
        if (!frei(oben.fd())) return std::nullopt;
        const QByteArray name = ".Trash-" + QByteArray::number(::getuid());
        wurzel = unterordner(oben.fd(), name.constData());
        struct stat st {};
        // Someone else's folder under that name is no trash of ours.
        if (wurzel.offen() && (::fstat(wurzel.fd(), &st) != 0 || st.st_uid != ::getuid()))
            wurzel = Deskriptor();
    }
    if (!wurzel.offen()) {
        fehler = keiner;
        return std::nullopt;
    }
    // The trash itself may be another name of a place that must not change.
    if (!frei(wurzel.fd())) return std::nullopt;
    // Made only now, after the check has accepted the trash folder itself.
    auto dateien = std::make_shared<Deskriptor>(unterordner(wurzel.fd(), "files"));
    auto infos = std::make_shared<Deskriptor>(unterordner(wurzel.fd(), "info"));
    if (!dateien->offen() || !infos->offen()) {
        fehler = keiner;
        return std::nullopt;
    }
    return Papierkorb(std::move(dateien), std::move(infos));
}

QString Papierkorb::nimmAuf(const GepruefterOrt& geprueft) const {
    const Kernort& eintrag = geprueft.ort();
    // An empty name stands for the root folder, which cannot be moved.
    if (!eintrag.gefunden() || eintrag.name.isEmpty()) return fehlerText(ENOENT);
    const QByteArray quelle = QFile::encodeName(eintrag.name);
    // The path is percent-encoded except for its slashes, so "/a b" is written as "/a%20b" and a
    // line feed in a name cannot begin a new line. The date is local time.
    const QByteArray info =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(eintrag.pfad, "/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
        '\n';
    for (int n = 1; n < 10'000; ++n) {
        // For "x" the names tried are "x", "x.2", "x.3" and so on up to "x.9999".
        const QByteArray name = n == 1 ? quelle : quelle + '.' + QByteArray::number(n);
        const QByteArray infoName = name + ".trashinfo";
        Deskriptor datei(::openat(infos_->fd(), infoName.constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!datei.offen()) {
            // Another entry has this name reserved; other errors would hit the next name too, so
            // they end the attempt.
            if (errno == EEXIST) continue;
            return fehlerText(errno);
        }
        if (!schreibeGanz(datei.fd(), info) || datei.schliesse() != 0) {
            // Saved first, because removing the unfinished info file may overwrite errno.
            const int fehler = errno;
            ::unlinkat(infos_->fd(), infoName.constData(), 0);
            return fehlerText(fehler);
        }
        // Moves the name out of the held folder and fails with EEXIST when files/ already has the
        // target name.
        int ergebnis = ::renameat2(eintrag.ordnerFd(), quelle.constData(), dateien_->fd(),
                                   name.constData(), RENAME_NOREPLACE);
        if (ergebnis != 0 && errno == EINVAL) {
            // File systems without RENAME_NOREPLACE: the info file holds the name.
            struct stat st {};
            // Setting EEXIST by hand sends a taken name down the same path as a refused
            // renameat2().
            if (::fstatat(dateien_->fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                errno = EEXIST;
            else
                ergebnis = ::renameat(eintrag.ordnerFd(), quelle.constData(), dateien_->fd(),
                                      name.constData());
        }
        // The info file stays, as the record that belongs to the moved entry.
        if (ergebnis == 0) return {};
        const int fehler = errno;
        ::unlinkat(infos_->fd(), infoName.constData(), 0);
        // files/ can hold a name that has no info file. The reservation just made is then given up
        // and the next number tried.
        if (fehler == EEXIST || fehler == ENOTEMPTY) continue;
        return fehlerText(fehler);
    }
    // Reached when all 9999 names were taken; the entry is still in its place.
    return fehlerText(EEXIST);
}
