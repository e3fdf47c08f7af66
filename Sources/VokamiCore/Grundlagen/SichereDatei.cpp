#include "VokamiCore/Grundlagen/SichereDatei.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SichereDatei {

namespace {

QString grund(const char* schritt, int fehler) {
    // The step names are UTF-8 source text ("öffnen", "schließen").
    return QString::fromUtf8(schritt) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(fehler));
}

// Writes everything or reports the errno; a short write is retried, and the call that
// makes no progress says why.
int schreibeAlles(int fd, const char* daten, qsizetype n, qsizetype* geschrieben = nullptr) {
    qsizetype fertig = 0;
    while (fertig < n) {
        const ssize_t w = ::write(fd, daten + fertig, static_cast<size_t>(n - fertig));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) {
            if (geschrieben) *geschrieben = fertig;
            return errno;
        }
        if (w == 0) {
            if (geschrieben) *geschrieben = fertig;
            return ENOSPC;
        }
        fertig += w;
    }
    if (geschrieben) *geschrieben = fertig;
    return 0;
}

QString endziel(const QString& pfad) {
    // As QSaveFile does it: a link is written through, to where it finally points.
    QFileInfo info(pfad);
    int tiefe = 128;
    while (info.isSymLink() && --tiefe > 0)
        info.setFile(info.symLinkTarget());
    return tiefe > 0 ? info.filePath() : pfad;
}

} // namespace

QString ersetze(const QString& pfad, const QByteArray& inhalt, mode_t modus,
                const std::atomic<bool>* abbruch) {
    const QString ziel = endziel(pfad);
    const QByteArray zielName = QFile::encodeName(ziel);
    // A rename ignores the old file's mode: a file its owner made read-only is kept as the
    // owner wants it (root included).
    struct stat alt {};
    if (::stat(zielName.constData(), &alt) == 0 && S_ISREG(alt.st_mode) && !(alt.st_mode & S_IWUSR))
        return QString::fromUtf8(schreibgeschuetzt);
    QByteArray kopie = zielName + QByteArrayLiteral(".XXXXXX");
    const int fd = ::mkostemp(kopie.data(), O_CLOEXEC);
    if (fd < 0) return grund("anlegen", errno);
    const auto scheitert = [&](const char* schritt, int fehler, bool offen) {
        if (offen) ::close(fd);
        ::unlink(kopie.constData());
        return grund(schritt, fehler);
    };
    const auto abgebrochenNun = [&] {
        if (!abbruch || !abbruch->load()) return false;
        ::close(fd);
        ::unlink(kopie.constData());
        return true;
    };
    if (::fchmod(fd, modus) != 0) return scheitert("Rechte", errno, true);
    // In pieces only where it can be stopped: one write is the cheapest otherwise.
    const qsizetype stueck = abbruch ? qsizetype(4) << 20 : std::max<qsizetype>(inhalt.size(), 1);
    for (qsizetype ab = 0; ab < inhalt.size(); ab += stueck) {
        if (abgebrochenNun()) return QString::fromUtf8(abgebrochen);
        if (const int f =
                schreibeAlles(fd, inhalt.constData() + ab, std::min(stueck, inhalt.size() - ab)))
            return scheitert("schreiben", f, true);
    }
    if (abgebrochenNun()) return QString::fromUtf8(abgebrochen);
    // A full disk may show only here (delayed allocation, network file systems).
    if (::fsync(fd) != 0) return scheitert("sync", errno, true);
    if (::close(fd) != 0) return scheitert("schließen", errno, false);
    if (::rename(kopie.constData(), zielName.constData()) != 0)
        return scheitert("umbenennen", errno, false);
    const QByteArray ordner = QFile::encodeName(QFileInfo(ziel).absolutePath());
    const int o = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (o < 0) return grund("Ordner sync", errno);
    const int s = ::fsync(o) == 0 ? 0 : errno;
    ::close(o);
    if (s != 0) return grund("Ordner sync", s);
    return {};
}

QString pruefeErsetzbar(const QString& pfad) {
    const QString ziel = endziel(pfad);
    const QByteArray zielName = QFile::encodeName(ziel);
    struct stat alt {};
    if (::stat(zielName.constData(), &alt) == 0) {
        if (S_ISDIR(alt.st_mode)) return grund("umbenennen", EISDIR);
        if (S_ISREG(alt.st_mode) && !(alt.st_mode & S_IWUSR))
            return QString::fromUtf8(schreibgeschuetzt);
    }
    QByteArray kopie = zielName + QByteArrayLiteral(".XXXXXX");
    const int fd = ::mkostemp(kopie.data(), O_CLOEXEC);
    if (fd < 0) return grund("anlegen", errno);
    ::close(fd);
    ::unlink(kopie.constData());
    return {};
}

QString legeNeuAn(const QString& pfad, const QByteArray& inhalt, mode_t modus) {
    const QByteArray name = QFile::encodeName(pfad);
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modus);
    if (fd < 0) return grund("anlegen", errno);
    const auto scheitert = [&](const char* schritt, int fehler, bool offen) {
        if (offen) ::close(fd);
        ::unlink(name.constData());
        return grund(schritt, fehler);
    };
    if (const int f = schreibeAlles(fd, inhalt.constData(), inhalt.size()))
        return scheitert("schreiben", f, true);
    if (::fsync(fd) != 0) return scheitert("sync", errno, true);
    if (::close(fd) != 0) return scheitert("schließen", errno, false);
    return {};
}

QString haengeAn(const QString& pfad, const QByteArray& zeile, mode_t modus) {
    const QByteArray name = QFile::encodeName(pfad);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, modus);
    if (fd < 0) return grund("öffnen", errno);
    qsizetype geschrieben = 0;
    const int f = schreibeAlles(fd, zeile.constData(), zeile.size(), &geschrieben);
    if (f != 0 && geschrieben > 0) {
        // With O_APPEND the offset now stands at the end of our piece; it is taken back
        // only while nothing was appended after it.
        struct stat st {};
        const off_t ende = ::lseek(fd, 0, SEEK_CUR);
        if (ende >= geschrieben && ::fstat(fd, &st) == 0 && st.st_size == ende) {
            [[maybe_unused]] const int t = ::ftruncate(fd, ende - geschrieben);
        }
    }
    const int c = ::close(fd) == 0 ? 0 : errno;
    if (f != 0) return grund("schreiben", f);
    if (c != 0) return grund("schließen", c);
    return {};
}

bool istKopieVon(const QString& name, const QString& ziel) {
    if (name.size() != ziel.size() + 7 || !name.startsWith(ziel + QLatin1Char('.'))) return false;
    for (const QChar c : QStringView(name).sliced(ziel.size() + 1))
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80)) return false;
    return true;
}

} // namespace SichereDatei
