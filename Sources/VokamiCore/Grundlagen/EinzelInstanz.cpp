#include "VokamiCore/Grundlagen/EinzelInstanz.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Pfade.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int wiederholungMs = 50;

sockaddr_un adresse(const QString& name, socklen_t& laenge) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray n = name.toUtf8();
    // Abstract namespace: a leading NUL, then the name without a terminator.
    const auto groesse = std::min<size_t>(size_t(n.size()), sizeof a.sun_path - 1);
    std::memcpy(a.sun_path + 1, n.constData(), groesse);
    laenge = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + groesse);
    return a;
}

// The user id of the process that holds the name; -1 when nothing answers.
long besitzer(const QString& name) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    socklen_t laenge = 0;
    const sockaddr_un a = adresse(name, laenge);
    long uid = -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), laenge) == 0) {
        ucred cred{};
        socklen_t n = sizeof cred;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &n) == 0) uid = long(cred.uid);
    }
    ::close(fd);
    return uid;
}

} // namespace

EinzelInstanz::EinzelInstanz()
    : EinzelInstanz(Pfade::konfiguration()) {}

EinzelInstanz::EinzelInstanz(QString einstellungsOrdner)
    : ordner_(std::move(einstellungsOrdner))
    , name_(name(ordner_)) {}

EinzelInstanz::~EinzelInstanz() {
    if (fd_ >= 0) ::close(fd_);
}

QString EinzelInstanz::name(const QString& einstellungsOrdner) {
    // The folder as the file system resolves it, so two spellings of one folder are one
    // lock; its parent when it does not exist yet (the first start makes it).
    const QFileInfo info(QDir::cleanPath(QFileInfo(einstellungsOrdner).absoluteFilePath()));
    QString ordner = info.canonicalFilePath();
    if (ordner.isEmpty()) {
        const QString eltern = QFileInfo(info.path()).canonicalFilePath();
        ordner = eltern.isEmpty() ? info.filePath() : eltern + QLatin1Char('/') + info.fileName();
    }
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(ordner), QCryptographicHash::Sha256);
    return QStringLiteral("vokami-%1-").arg(::geteuid()) +
           QString::fromLatin1(hash.toHex().left(16));
}

EinzelInstanz::Ausgang EinzelInstanz::binde() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Ausgang::belegt;
    socklen_t laenge = 0;
    const sockaddr_un a = adresse(name_, laenge);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), laenge) == 0 && ::listen(fd, 8) == 0) {
        fd_ = fd;
        return Ausgang::gehalten;
    }
    const int fehler = errno;
    ::close(fd);
    if (fehler != EADDRINUSE) return Ausgang::belegt;
    const long uid = besitzer(name_);
    // Nothing answers: the holder is just going (or binding); try again.
    if (uid < 0 || uid == long(::geteuid())) return Ausgang::belegt;
    log().schreibe(QStringLiteral("FEHLER: Instanzsperre %1 gehört Benutzer %2, nicht uns — "
                                  "nehme die Sperrdatei im Einstellungsordner")
                       .arg(name_)
                       .arg(uid));
    return Ausgang::fremd;
}

bool EinzelInstanz::versuche(int wartenMs) {
    if (fd_ >= 0 || (ersatz_ && ersatz_->isLocked())) return true;
    const QDeadlineTimer frist(std::max(0, wartenMs));
    for (;;) {
        const Ausgang a = binde();
        if (a == Ausgang::gehalten) return true;
        if (a == Ausgang::fremd) {
            Pfade::erzeugePrivatenOrdner(ordner_);
            ersatz_ = std::make_unique<QLockFile>(ordner_ + QStringLiteral("/vokami.lock"));
            ersatz_->setStaleLockTime(0); // only a dead owner makes a lock stale
            return ersatz_->tryLock(int(std::max<qint64>(0, frist.remainingTime())));
        }
        if (frist.hasExpired()) return false;
        QThread::msleep(wiederholungMs);
    }
}
