/*
 * Builds a new program version in a staging folder and then makes it the current one. Entries and
 * the archive are created below the staging descriptor, sichere() drops the archive and flushes
 * the file system, and schalteUm() renames the folder and swaps the link. Writing must be finished
 * before sichere(), because the gesichert_ flag it sets keeps schalteUm() from flushing again. An
 * object destroyed before the rename removes its staging folder.
 */
#include "Plattform/Aktualisierung/VerzeichnisBereitstellung.h"

#include "Plattform/Aktualisierung/Verzeichnisse.h"
#include "Plattform/Unix/Deskriptor.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto aktuell = "current";
constexpr auto archivName = ".vokami-archiv.zip";

bool schreibeAlles(int fd, const char* daten, qint64 n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, daten, static_cast<size_t>(n));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        daten += w;
        n -= w;
    }
    return true;
}

} // namespace

VerzeichnisBereitstellung::VerzeichnisBereitstellung(QString wurzelPfad, int wurzel, int versionen,
                                                     int staging, QString stagingName)
    : wurzelPfad_(std::move(wurzelPfad))
    , wurzel_(wurzel)
    , versionen_(versionen)
    , staging_(staging)
    , stagingName_(std::move(stagingName)) {}

VerzeichnisBereitstellung::~VerzeichnisBereitstellung() {
    ::close(staging_);
    // A cleared name means the folder has become a version and must stay; otherwise the unfinished
    // staging folder goes, which needs versionen_ still open.
    if (!stagingName_.isEmpty()) Verzeichnisse::entferne(versionen_, stagingName_);
    ::close(versionen_);
    ::close(wurzel_);
}

Bereitstellung::Geschrieben VerzeichnisBereitstellung::schreibe(const QString& pfad,
                                                                Eintragsleser& quelle,
                                                                qint64 hoechstens, int modus) {
    Geschrieben g;
    const QStringList teile = pfad.split(u'/');
    // The test for an empty part refuses the empty path, a leading or trailing slash and a double
    // one.
    for (const QString& t : teile)
        if (t.isEmpty() || t == u"." || t == u".." || t.contains(u'\\')) {
            g.fehler = QStringLiteral("unsicherer Pfad");
            return g;
        }
    // A duplicate, since the loop replaces this descriptor while staging_ has to stay open for
    // later entries.
    Deskriptor ordner(::dup(staging_));
    // Stops before the last part: for "bin/vokami" the loop makes and enters "bin", and "vokami"
    // is left as the file name.
    for (qsizetype i = 0; i + 1 < teile.size(); ++i) {
        const QByteArray n = QFile::encodeName(teile[i]);
        // EEXIST is normal when entries share a folder; the open below then fails if the name is
        // not a real folder.
        if (::mkdirat(ordner.fd(), n.constData(), 0755) != 0 && errno != EEXIST) {
            g.fehler = teile[i] + QStringLiteral(": ") + Verzeichnisse::fehlerText(errno);
            return g;
        }
        Deskriptor kind(Verzeichnisse::oeffneOrdner(ordner.fd(), teile[i]));
        if (kind.fd() < 0) {
            g.fehler = teile[i] + QStringLiteral(": ") + Verzeichnisse::fehlerText(errno);
            return g;
        }
        ordner = std::move(kind);
    }
    const QByteArray name = QFile::encodeName(teile.last());
    // O_EXCL makes a second entry with the same path fail instead of overwriting the first.
    Deskriptor datei(::openat(ordner.fd(), name.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (datei.fd() < 0) {
        g.fehler = pfad + QStringLiteral(": ") + Verzeichnisse::fehlerText(errno);
        return g;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> puffer(256 * 1024);
    // Reads no further than hoechstens: with a limit of 300 KiB the first read asks for 256 KiB
    // and, once that is filled, the next for 44 KiB.
    while (g.bytes < hoechstens) {
        const qint64 n =
            quelle.lies(puffer.data(),
                        std::min<qint64>(static_cast<qint64>(puffer.size()), hoechstens - g.bytes));
        // Only a damaged source sets bytes to -1; a write error keeps the count reached so far.
        if (n < 0) {
            g.bytes = -1;
            g.fehler = QStringLiteral("Eintrag beschädigt");
            return g;
        }
        if (n == 0) break;
        if (!schreibeAlles(datei.fd(), puffer.data(), n)) {
            g.fehler = pfad + QStringLiteral(": ") + Verzeichnisse::fehlerText(errno);
            return g;
        }
        hash.addData(QByteArrayView(puffer.data(), n));
        g.bytes += n;
    }
    // Set on the open file after writing, because the mode given to openat is cut by the umask and
    // the one given to fchmod is not.
    if (::fchmod(datei.fd(), static_cast<mode_t>(modus)) != 0) {
        g.fehler = pfad + QStringLiteral(": ") + Verzeichnisse::fehlerText(errno);
        return g;
    }
    // Closed by hand because close can still report a write error, which must fail the entry
    // before its hash is handed out.
    if (const int f = datei.schliesse()) {
        g.fehler = pfad + QStringLiteral(": ") + Verzeichnisse::fehlerText(f);
        return g;
    }
    g.sha256 = hash.result();
    return g;
}

QString VerzeichnisBereitstellung::raeumeAltlastWeg(const QString& version) {
    const QByteArray v = QFile::encodeName(version);
    struct stat alt {};
    struct stat jetzt {};
    if (::fstatat(versionen_, v.constData(), &alt, AT_SYMLINK_NOFOLLOW) != 0) return {};
    // What "current" resolves to must never be removed.
    if (::fstatat(wurzel_, aktuell, &jetzt, 0) == 0 && S_ISDIR(alt.st_mode) &&
        alt.st_dev == jetzt.st_dev && alt.st_ino == jetzt.st_ino)
        return QStringLiteral("Version ") + version + QStringLiteral(" ist die aktuelle");
    if (!Verzeichnisse::entferne(versionen_, version))
        return QStringLiteral("Altlast versions/") + version + QStringLiteral(" nicht entfernbar");
    return {};
}

std::unique_ptr<QFile> VerzeichnisBereitstellung::neuesArchiv(QString& fehler) {
    const int fd =
        ::openat(staging_, archivName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        fehler = QString::fromLatin1(archivName) + QStringLiteral(": ") +
                 Verzeichnisse::fehlerText(errno);
        return nullptr;
    }
    auto datei = std::make_unique<QFile>();
    if (!datei->open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle)) {
        fehler = QString::fromLatin1(archivName) + QStringLiteral(": ") + datei->errorString();
        ::close(fd);
        ::unlinkat(staging_, archivName, 0);
        return nullptr;
    }
    return datei;
}

QString VerzeichnisBereitstellung::sichere() {
    // The archive must go before the rename, or it would end up inside the installed version;
    // ENOENT covers an update that has none.
    if (::unlinkat(staging_, archivName, 0) != 0 && errno != ENOENT)
        return QString::fromLatin1(archivName) + QStringLiteral(": ") +
               Verzeichnisse::fehlerText(errno);
    if (::syncfs(staging_) != 0)
        return QStringLiteral("syncfs: ") + Verzeichnisse::fehlerText(errno);
    gesichert_ = true;
    return {};
}

QString VerzeichnisBereitstellung::schalteUm(const QString& version) {
    if (stagingName_.isEmpty()) return QStringLiteral("schon umgeschaltet");
    const QByteArray s = QFile::encodeName(stagingName_);
    const QByteArray v = QFile::encodeName(version);
    if (version.isEmpty() || version.contains(u'/') || version == u"." || version == u"..")
        return QStringLiteral("Version unzulässig");
    if (!gesichert_) {
        if (const QString f = sichere(); !f.isEmpty()) return f;
    }
    // The flag turns an existing target into EEXIST, where a plain rename would silently replace
    // an empty folder. A leftover is cleared and the rename tried once more.
    if (::renameat2(versionen_, s.constData(), versionen_, v.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EEXIST) return QStringLiteral("rename: ") + Verzeichnisse::fehlerText(errno);
        if (const QString f = raeumeAltlastWeg(version); !f.isEmpty()) return f;
        if (::renameat2(versionen_, s.constData(), versionen_, v.constData(), RENAME_NOREPLACE) !=
            0)
            return QStringLiteral("rename: ") + Verzeichnisse::fehlerText(errno);
    }
    // From here the staging folder is versions/<v>; a failure below leaves it as a
    // non-current leftover that the next attempt removes.
    stagingName_.clear();
    const QByteArray ziel = QByteArrayLiteral("versions/") + v;
    QByteArray neu;
    // Only a name clash is retried, up to ten attempts in all (versuch 0 to 9).
    for (int versuch = 0;; ++versuch) {
        neu = QFile::encodeName(Verzeichnisse::zufallsName(QStringLiteral(".current-")));
        if (::symlinkat(ziel.constData(), wurzel_, neu.constData()) == 0) break;
        if (errno != EEXIST || versuch > 8)
            return QStringLiteral("symlink: ") + Verzeichnisse::fehlerText(errno);
    }
    // The rename replaces the link in one step, so "current" does not go missing in between and
    // leads to either the old or the new version.
    if (::renameat(wurzel_, neu.constData(), wurzel_, aktuell) != 0) {
        // Kept because unlinkat may overwrite errno.
        const int fehler = errno;
        ::unlinkat(wurzel_, neu.constData(), 0);
        return QStringLiteral("rename current: ") + Verzeichnisse::fehlerText(fehler);
    }
    ::fsync(versionen_);
    ::fsync(wurzel_);
    return {};
}

// Goes through the link, so after a switch the same path starts the new version.
QString VerzeichnisBereitstellung::programm() const {
    return wurzelPfad_ + QStringLiteral("/current/bin/vokami");
}
