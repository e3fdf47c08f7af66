#include "VokamiCore/Grundlagen/EinzelInstanz.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Pfade.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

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
    gibFrei();
}

void EinzelInstanz::gibFrei() {
    if (fd_ >= 0) ::close(fd_);
    if (sperre_ >= 0) ::close(sperre_); // closing lets the flock go
    fd_ = sperre_ = -1;
    gehalten_ = false;
}

// True while this object holds the flock, or when there is no file to lock (then the
// socket alone decides, as before).
bool EinzelInstanz::sperre() {
    if (sperre_ >= 0) return true;
    Pfade::erzeugePrivatenOrdner(ordner_);
    const QByteArray pfad = QFile::encodeName(ordner_ + QStringLiteral("/vokami.instanz"));
    const int fd = ::open(pfad.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (std::exchange(ohneSperrdatei_, true)) return true;
        log().schreibe(QStringLiteral("FEHLER: Instanz-Sperrdatei nicht zu öffnen (") +
                       QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral("): ") +
                       QFile::decodeName(pfad) +
                       QStringLiteral(" — nur der Socket schützt vor einem zweiten Start"));
        return true;
    }
    int r = 0;
    while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
        ::close(fd);
        return false;
    }
    sperre_ = fd;
    return true;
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
                                  "nur die Sperrdatei im Einstellungsordner gilt")
                       .arg(name_)
                       .arg(uid));
    return Ausgang::fremd;
}

bool EinzelInstanz::versuche(int wartenMs) {
    if (gehalten_) return true;
    const QDeadlineTimer frist(std::max(0, wartenMs));
    for (;;) {
        if (sperre()) {
            const Ausgang a = binde();
            // A name another user holds leaves the flock alone to keep one instance.
            if (a == Ausgang::gehalten || (a == Ausgang::fremd && sperre_ >= 0)) {
                gehalten_ = true;
                return true;
            }
        }
        if (frist.hasExpired()) {
            gibFrei();
            return false;
        }
        QThread::msleep(wiederholungMs);
    }
}
