/*
 * Checks a folder from the outside in and stops at the first obstacle. pruefe() creates the folder
 * if needed, looks at a link before following it, then tests type, owner and mode, and last the
 * owner of each entry. Its result carries the place with an owner or a system reason, which
 * grund() turns into text.
 */
#include "VokamiCore/Grundlagen/PrivaterOrdner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString systemfehler() {
    // Reads errno, so it must run directly after the failed call, before another call can
    // overwrite it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Root can change anything anyway; every other user but this one is a stranger.
bool vertraut(uid_t uid) {
    return uid == ::geteuid() || uid == 0;
}

PrivaterOrdner fremd(const QString& stelle, uid_t besitzer) {
    return {PrivaterOrdner::Befund::fremd, stelle, besitzer, {}};
}

PrivaterOrdner unbrauchbar(const QString& stelle, const QString& grund) {
    return {PrivaterOrdner::Befund::unbrauchbar, stelle, 0, grund};
}

} // namespace

PrivaterOrdner PrivaterOrdner::pruefe(const QString& ordner) {
    const QByteArray pfad = QFile::encodeName(ordner);
    // The result is not needed: if the parent is still missing, the mkdir below fails and supplies
    // the reason.
    QDir().mkpath(QFileInfo(ordner).absolutePath());
    // Made here, it is ours and closed from its first moment.
    if (::mkdir(pfad.constData(), 0700) != 0 && errno != EEXIST)
        return unbrauchbar(ordner, systemfehler());

    struct stat st {};
    // lstat describes a link itself and the stat below its target, so both owners get checked.
    if (::lstat(pfad.constData(), &st) != 0) return unbrauchbar(ordner, systemfehler());
    // A link's owner chose where it points.
    if (S_ISLNK(st.st_mode) && !vertraut(st.st_uid)) return fremd(ordner, st.st_uid);
    if (::stat(pfad.constData(), &st) != 0) return unbrauchbar(ordner, systemfehler());
    if (!S_ISDIR(st.st_mode))
        return unbrauchbar(ordner, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    // Stricter than vertraut(): a folder of root's is refused unless the program runs as root.
    // This comes before the chmod, so a foreign folder keeps its mode.
    if (st.st_uid != ::geteuid()) return fremd(ordner, st.st_uid);
    if ((st.st_mode & 0777) != 0700 && ::chmod(pfad.constData(), 0700) != 0)
        return unbrauchbar(ordner, systemfehler());

    // While it was open, others could have left a socket, a lock or settings in it.
    const QFileInfoList eintraege = QDir(ordner).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                               QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : eintraege) {
        const QByteArray name = QFile::encodeName(e.filePath());
        struct stat eintrag {};
        if (::lstat(name.constData(), &eintrag) == 0 && !vertraut(eintrag.st_uid))
            return fremd(e.filePath(), eintrag.st_uid);
    }
    return {};
}

QString PrivaterOrdner::besitzerName() const {
    passwd eintrag{};
    passwd* gefunden = nullptr;
    std::vector<char> puffer(16384);
    const QString uid = QString::number(besitzer);
    // A uid without an account can return 0 with a null result, so both are tested.
    if (::getpwuid_r(besitzer, &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 &&
        gefunden && gefunden->pw_name)
        return QString::fromLocal8Bit(gefunden->pw_name) + QStringLiteral(" (") + uid +
               QLatin1Char(')');
    return uid;
}

QString PrivaterOrdner::grund() const {
    switch (befund) {
    case Befund::privat:
        return {};
    case Befund::fremd:
        return QStringLiteral("gehört ") + besitzerName();
    case Befund::unbrauchbar:
        return systemgrund;
    }
    return {};
}
