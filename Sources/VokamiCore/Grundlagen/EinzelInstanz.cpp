#include "VokamiCore/Grundlagen/EinzelInstanz.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Pfade.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int wiederholungMs = 50;

// A socket address for `pfad`; a path too long for sun_path is reached through its folder's
// descriptor (/proc/self/fd/N/name), which `ordner` then holds until the call is done.
struct Adresse {
    sockaddr_un a{};
    socklen_t laenge = 0;
    int ordner = -1;
    Adresse(const Adresse&) = delete;
    Adresse& operator=(const Adresse&) = delete;
    explicit Adresse(const QString& pfad) {
        a.sun_family = AF_UNIX;
        QByteArray p = QFile::encodeName(pfad);
        if (size_t(p.size()) >= sizeof a.sun_path) {
            const QFileInfo info(pfad);
            ordner = ::open(QFile::encodeName(info.path()).constData(),
                            O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (ordner < 0) return;
            p = "/proc/self/fd/" + QByteArray::number(ordner) + '/' +
                QFile::encodeName(info.fileName());
            if (size_t(p.size()) >= sizeof a.sun_path) return;
        }
        std::memcpy(a.sun_path, p.constData(), size_t(p.size()));
        laenge = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(p.size()) + 1);
    }
    ~Adresse() {
        if (ordner >= 0) ::close(ordner);
    }
    bool gueltig() const { return laenge > 0; }
    const sockaddr* roh() const { return reinterpret_cast<const sockaddr*>(&a); }
};

} // namespace

int EinzelInstanz::verbinde(const QString& name) {
    const Adresse adresse(name);
    if (!adresse.gueltig()) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int r = 0;
    while ((r = ::connect(fd, adresse.roh(), adresse.laenge)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

EinzelInstanz::EinzelInstanz()
    : EinzelInstanz(Pfade::konfiguration()) {}

EinzelInstanz::EinzelInstanz(QString einstellungsOrdner)
    : ordner_(std::move(einstellungsOrdner))
    , name_(name(ordner_)) {}

EinzelInstanz::~EinzelInstanz() {
    gibFrei();
}

void EinzelInstanz::gibFrei() {
    // The file goes while the flock still keeps any next holder from binding it anew.
    if (fd_ >= 0) {
        ::unlink(QFile::encodeName(name_).constData());
        ::close(fd_);
    }
    if (sperre_ >= 0) ::close(sperre_); // closing lets the flock go
    fd_ = sperre_ = -1;
    gehalten_ = false;
}

// True while this object holds the flock, or when there is no file to lock (then the
// socket alone decides, as before).
bool EinzelInstanz::sperre() {
    if (sperre_ >= 0) return true;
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
    return ordner + QStringLiteral("/vokami.ruf");
}

// Listens on the socket file unless a live holder answers there (only possible while there
// is no lock file to decide). A stale file of a run that ended is replaced. False only when
// another instance answers; a folder unfit for the socket leaves the lock alone to decide.
// The folder is the user's alone by now, so whoever listens there is the user's own.
bool EinzelInstanz::binde() {
    if (const int lebend = verbinde(name_); lebend >= 0) {
        ::close(lebend);
        return false;
    }
    const auto ohne = [this](const QString& grund) {
        if (!std::exchange(ohneSocket_, true))
            log().schreibe(QStringLiteral("FEHLER: Instanz-Ruf nicht möglich (") + grund +
                           QStringLiteral("): ") + name_ +
                           QStringLiteral(" — ein zweiter Start öffnet das Panel nicht"));
        return true;
    };
    struct stat alt {};
    const QByteArray pfad = QFile::encodeName(name_);
    if (::lstat(pfad.constData(), &alt) == 0) {
        if (!S_ISSOCK(alt.st_mode)) return ohne(QStringLiteral("dort liegt etwas anderes"));
        ::unlink(pfad.constData());
    }
    const Adresse adresse(name_);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || !adresse.gueltig() || ::bind(fd, adresse.roh(), adresse.laenge) != 0 ||
        ::listen(fd, 8) != 0) {
        const QString grund = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0) ::close(fd);
        return ohne(grund);
    }
    // The folder already keeps others out; the file says the same.
    ::chmod(pfad.constData(), 0600);
    fd_ = fd;
    return true;
}

bool EinzelInstanz::versuche(int wartenMs) {
    if (gehalten_) return true;
    befund_ = PrivaterOrdner::pruefe(ordner_);
    if (!befund_.privat()) return false;
    const QDeadlineTimer frist(std::max(0, wartenMs));
    for (;;) {
        if (sperre() && binde()) {
            gehalten_ = true;
            return true;
        }
        if (frist.hasExpired()) {
            gibFrei();
            return false;
        }
        QThread::msleep(wiederholungMs);
    }
}
