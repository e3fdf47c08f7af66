/*
 * Derives an install tree from the program's own path, decides whether that tree may update
 * itself, opens it for a new version and clears out what earlier updates left. The constructor
 * only splits the path; an empty wurzel_ then makes ausGrund(), bereite() and aufraeumen()
 * decline. Preparing and cleaning up may overlap, so they share the set of staging names under one
 * mutex, which keeps the cleanup away from folders still being filled.
 */
#include "Plattform/Aktualisierung/VerzeichnisInstallation.h"

#include "Plattform/Aktualisierung/VerzeichnisBereitstellung.h"
#include "Plattform/Aktualisierung/Verzeichnisse.h"
#include "VokamiCore/Aktualisierung/Versionsvergleich.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Looks at the entry itself, not at what a link leads to. A folder with mode 0755 passes and one
// with 0775 fails; for a link only type and owner count, since Linux shows links as 0777.
bool gehoertNurMir(const QString& pfad, bool link = false) {
    struct stat st {};
    const QByteArray p = QFile::encodeName(pfad);
    if (::fstatat(AT_FDCWD, p.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (st.st_uid != ::geteuid()) return false;
    if (link) return S_ISLNK(st.st_mode);
    return !S_ISLNK(st.st_mode) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

struct Eintrag {
    QString name;
    struct stat st {};
};

// The entries of a folder, not followed.
QList<Eintrag> eintraege(int ordner) {
    QList<Eintrag> liste;
    // closedir() closes the descriptor it was given, so it gets a duplicate. Both share one read
    // position, hence the rewind before reading.
    const int fd = ::dup(ordner);
    if (fd < 0) return liste;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return liste;
    }
    ::rewinddir(d);
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        Eintrag eintrag{QFile::decodeName(e->d_name), {}};
        if (::fstatat(ordner, e->d_name, &eintrag.st, AT_SYMLINK_NOFOLLOW) == 0)
            liste.append(eintrag);
    }
    ::closedir(d);
    return liste;
}

bool istVersion(const QString& name) {
    // isDigit() also accepts digits of other scripts; the second test leaves only 0 to 9.
    return !name.isEmpty() && name.front().isDigit() && name.front().unicode() < 0x80;
}

} // namespace

VerzeichnisInstallation::VerzeichnisInstallation(QString programmPfad, bool rootErlaubt)
    : programm_(std::move(programmPfad))
    , rootErlaubt_(rootErlaubt) {
    // For "/opt/x/versions/1.2.0/bin/vokami" the split gives seven parts, the first one empty:
    // mid(0, 3) joins to "/opt/x" and laufend_ becomes "1.2.0".
    const QStringList teile = programm_.split(u'/');
    const qsizetype n = teile.size();
    if (!programm_.startsWith(u'/') || n < 5 || teile[n - 1] != u"vokami" ||
        teile[n - 2] != u"bin" || teile[n - 3].isEmpty() || teile[n - 4] != u"versions")
        return;
    wurzel_ = teile.mid(0, n - 4).join(u'/');
    laufend_ = teile[n - 3];
    // A tree directly below the root, such as "/versions/1/bin/vokami", joins to nothing, and an
    // empty wurzel_ would mean no installation.
    if (wurzel_.isEmpty()) wurzel_ = QStringLiteral("/");
}

std::optional<UpdateAus> VerzeichnisInstallation::ausGrund() const {
    if (::geteuid() == 0 && !rootErlaubt_) return UpdateAus::root;
    if (wurzel_.isEmpty()) return UpdateAus::keineInstallation;
    const QString versionen = wurzel_ + QStringLiteral("/versions");
    const QString aktuell = wurzel_ + QStringLiteral("/current");
    struct stat st {};
    if (::lstat(QFile::encodeName(aktuell).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return UpdateAus::keineInstallation;
    const QString bin = QFileInfo(programm_).path();
    const QString version = QFileInfo(bin).path();
    // Each level counts, because whoever can write to a folder can replace what lies in it.
    for (const QString& p : {wurzel_, versionen, version, bin, programm_})
        if (!gehoertNurMir(p)) return UpdateAus::rechte;
    if (!gehoertNurMir(aktuell, true)) return UpdateAus::rechte;
    return std::nullopt;
}

std::unique_ptr<Bereitstellung> VerzeichnisInstallation::bereite(QString& fehler) {
    if (wurzel_.isEmpty()) {
        fehler = QStringLiteral("keine Benutzerinstallation");
        return nullptr;
    }
    // This descriptor and the next are closed on each failure path until the returned object takes
    // them over.
    const int wurzel = ::open(QFile::encodeName(wurzel_).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (wurzel < 0) {
        fehler = Verzeichnisse::fehlerText(errno);
        return nullptr;
    }
    const int versionen = Verzeichnisse::oeffneOrdner(wurzel, QStringLiteral("versions"));
    if (versionen < 0) {
        fehler = Verzeichnisse::fehlerText(errno);
        ::close(wurzel);
        return nullptr;
    }
    QByteArray vorlage = QFile::encodeName(wurzel_ + QStringLiteral("/versions/.staging-XXXXXX"));
    // Without the lock a cleanup could list the new folder before its name is registered and
    // delete it as a leftover.
    std::unique_lock eigenLock(eigene_->sperre);
    if (!::mkdtemp(vorlage.data())) {
        fehler = QStringLiteral("mkdtemp: ") + Verzeichnisse::fehlerText(errno);
        ::close(versionen);
        ::close(wurzel);
        return nullptr;
    }
    const QString name = QFileInfo(QFile::decodeName(vorlage)).fileName();
    eigene_->namen.insert(name);
    eigenLock.unlock();
    const int staging = Verzeichnisse::oeffneOrdner(versionen, name);
    if (staging < 0) {
        fehler = Verzeichnisse::fehlerText(errno);
        Verzeichnisse::entferne(versionen, name);
        ::close(versionen);
        ::close(wurzel);
        return nullptr;
    }
    return std::make_unique<VerzeichnisBereitstellung>(wurzel_, wurzel, versionen, staging, name);
}

Aufraeumen VerzeichnisInstallation::raeumeAuf(const QString& wurzelPfad, const QString& laufend,
                                              EigeneStagings& eigene) {
    Aufraeumen a;
    // A failed removal is noted and the cleanup goes on with the next entry.
    const auto entferne = [&](int ordner, const QString& name, const QString& anzeige) {
        if (Verzeichnisse::entferne(ordner, name))
            a.entfernt.append(anzeige);
        else
            a.fehler.append(anzeige + QStringLiteral(": ") + Verzeichnisse::fehlerText(errno));
    };
    const int wurzel = ::open(QFile::encodeName(wurzelPfad).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (wurzel < 0) {
        a.fehler.append(QStringLiteral(".: ") + Verzeichnisse::fehlerText(errno));
        return a;
    }
    const uid_t ich = ::geteuid();
    // A link a switch made but did not rename over "current".
    for (const Eintrag& e : eintraege(wurzel))
        if (e.name.startsWith(u".current-") && S_ISLNK(e.st.st_mode) && e.st.st_uid == ich)
            entferne(wurzel, e.name, e.name);

    const int versionen = Verzeichnisse::oeffneOrdner(wurzel, QStringLiteral("versions"));
    if (versionen < 0) {
        a.fehler.append(QStringLiteral("versions: ") + Verzeichnisse::fehlerText(errno));
        ::close(wurzel);
        return a;
    }
    // Only the form the switch writes; anything else leaves every version alone.
    QString aktuell;
    // readlinkat() adds no terminating zero, so the length n bounds the string.
    char ziel[4096];
    const ssize_t n = ::readlinkat(wurzel, "current", ziel, sizeof ziel);
    if (n > 0) {
        const QString z = QFile::decodeName(QByteArray(ziel, int(n)));
        const QString rest = z.mid(int(std::strlen("versions/")));
        if (z.startsWith(u"versions/") && istVersion(rest) && !rest.contains(u'/')) aktuell = rest;
    }
    QStringList kandidaten;
    for (const Eintrag& e : eintraege(versionen)) {
        // Files, links and folders of other users are left alone.
        if (!S_ISDIR(e.st.st_mode) || e.st.st_uid != ich) continue;
        if (e.name.startsWith(u".staging-")) {
            std::lock_guard lock(eigene.sperre);
            if (!eigene.namen.contains(e.name))
                entferne(versionen, e.name, QStringLiteral("versions/") + e.name);
        } else if (istVersion(e.name)) {
            kandidaten.append(e.name);
        }
    }
    // With 1.0, 1.1, 1.2 and 1.3 present and "current" on 1.2, vorige becomes 1.1 and only 1.0 is
    // removed, unless the program runs from it. If no older version exists, vorige stays empty and
    // nothing is removed; the same holds when the link's target is not among the folders.
    if (!aktuell.isEmpty() && kandidaten.contains(aktuell)) {
        QString vorige;
        for (const QString& v : kandidaten)
            if (Versionsvergleich::istNeuer(aktuell, v) &&
                (vorige.isEmpty() || Versionsvergleich::istNeuer(v, vorige)))
                vorige = v;
        for (const QString& v : kandidaten)
            if (!vorige.isEmpty() && v != laufend && Versionsvergleich::istNeuer(vorige, v))
                entferne(versionen, v, QStringLiteral("versions/") + v);
    }
    ::close(versionen);
    ::close(wurzel);
    return a;
}

std::function<Aufraeumen()> VerzeichnisInstallation::aufraeumen() const {
    if (wurzel_.isEmpty()) return [] { return Aufraeumen{}; };
    // Copies and a shared pointer are captured instead of this, so the function can run after the
    // installation object is gone.
    return [wurzel = wurzel_, laufend = laufend_, eigene = eigene_] {
        return raeumeAuf(wurzel, laufend, *eigene);
    };
}

std::unique_ptr<Installation> erzeugeInstallation(bool rootErlaubt) {
    char puffer[4096];
    // The kernel gives the resolved path, so a start through "current" still shows the versions
    // folder the constructor looks for.
    const ssize_t n = ::readlink("/proc/self/exe", puffer, sizeof puffer - 1);
    // Without a path the object still exists, but with an empty wurzel_.
    if (n <= 0) return std::make_unique<VerzeichnisInstallation>(QString(), rootErlaubt);
    return std::make_unique<VerzeichnisInstallation>(
        QFile::decodeName(QByteArray(puffer, static_cast<int>(n))), rootErlaubt);
}
