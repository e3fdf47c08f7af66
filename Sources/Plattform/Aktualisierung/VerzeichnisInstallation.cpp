#include "Plattform/Aktualisierung/VerzeichnisInstallation.h"

#include "Plattform/Aktualisierung/VerzeichnisBereitstellung.h"
#include "Plattform/Aktualisierung/Verzeichnisse.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool gehoertNurMir(const QString& pfad, bool link = false) {
    struct stat st {};
    const QByteArray p = QFile::encodeName(pfad);
    if (::fstatat(AT_FDCWD, p.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (st.st_uid != ::geteuid()) return false;
    if (link) return S_ISLNK(st.st_mode);
    return !S_ISLNK(st.st_mode) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

VerzeichnisInstallation::VerzeichnisInstallation(QString programmPfad, bool rootErlaubt)
    : programm_(std::move(programmPfad))
    , rootErlaubt_(rootErlaubt) {
    const QStringList teile = programm_.split(u'/');
    const qsizetype n = teile.size();
    if (!programm_.startsWith(u'/') || n < 5 || teile[n - 1] != u"vokami" ||
        teile[n - 2] != u"bin" || teile[n - 3].isEmpty() || teile[n - 4] != u"versions")
        return;
    wurzel_ = teile.mid(0, n - 4).join(u'/');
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
    if (!::mkdtemp(vorlage.data())) {
        fehler = QStringLiteral("mkdtemp: ") + Verzeichnisse::fehlerText(errno);
        ::close(versionen);
        ::close(wurzel);
        return nullptr;
    }
    const QString name = QFileInfo(QFile::decodeName(vorlage)).fileName();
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

std::unique_ptr<Installation> erzeugeInstallation(bool rootErlaubt) {
    char puffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", puffer, sizeof puffer - 1);
    if (n <= 0) return std::make_unique<VerzeichnisInstallation>(QString(), rootErlaubt);
    return std::make_unique<VerzeichnisInstallation>(
        QFile::decodeName(QByteArray(puffer, static_cast<int>(n))), rootErlaubt);
}
