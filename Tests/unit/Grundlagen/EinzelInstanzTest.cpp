#include "VokamiCore/Grundlagen/EinzelInstanz.h"

#include "Hilfen/FremderLauscher.h"
#include "Hilfen/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QString ordner(const char* name) {
    return TestUmgebung::wurzel() + QStringLiteral("/instanz-") + QString::fromLatin1(name);
}

// A child process that listens on the socket file without the lock, or holds only the
// flock on the settings folder's lock file (what a running instance in another mount of the
// folder shows of itself); ends with the object.
class Halter {
public:
    struct NurSperrdatei {
        QString ordner;
    };
    explicit Halter(const NurSperrdatei& s) {
        QDir().mkpath(s.ordner);
        const QByteArray pfad = QFile::encodeName(s.ordner + QStringLiteral("/vokami.instanz"));
        starte([pfad] {
            const int fd = ::open(pfad.constData(), O_RDONLY | O_CREAT, 0600);
            return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        });
    }
    explicit Halter(const QString& name) {
        QDir().mkpath(QFileInfo(name).path());
        const QByteArray n = QFile::encodeName(name);
        starte([n] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::memcpy(a.sun_path, n.constData(), size_t(n.size()));
            return ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                   ::listen(fd, 4) == 0;
        });
    }
    ~Halter() { toete(); }
    bool bereit() const { return bereit_; }

private:
    // Forks a child that runs `halte` (system calls only) and then waits to be killed.
    template <typename F> void starte(F halte) {
        int rohr[2];
        if (::pipe(rohr) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(rohr[0]);
            if (!halte()) ::_exit(4);
            [[maybe_unused]] const auto w = ::write(rohr[1], "1", 1);
            for (;;)
                ::pause();
        }
        ::close(rohr[1]);
        char c = 0;
        bereit_ = ::read(rohr[0], &c, 1) == 1;
        ::close(rohr[0]);
    }

public:
    void toete() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool bereit_ = false;
};

// errno of another user's connection attempt to the socket file `name` (0: connected);
// system calls only after the fork. A long path goes through its folder's descriptor, as
// the program does it.
int verbindeAlsNiemand(const QString& name) {
    const QByteArray ordner = QFile::encodeName(QFileInfo(name).path());
    const QByteArray datei = QFile::encodeName(QFileInfo(name).fileName());
    const QByteArray voll = QFile::encodeName(name);
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (::setgid(FremderLauscher::uid) != 0 || ::setuid(FremderLauscher::uid) != 0)
            ::_exit(200);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        if (size_t(voll.size()) < sizeof a.sun_path) {
            std::memcpy(a.sun_path, voll.constData(), size_t(voll.size()));
        } else {
            const int fd = ::open(ordner.constData(), O_PATH | O_DIRECTORY);
            if (fd < 0) ::_exit(errno);
            std::snprintf(a.sun_path, sizeof a.sun_path, "/proc/self/fd/%d/%s", fd,
                          datei.constData());
        }
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ::_exit(::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : errno);
    }
    int status = -1;
    ::waitpid(kind, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A temporary folder whose path lets other users pass (0711 up from the temporary folder).
class OffenerPfad {
public:
    OffenerPfad() { ::chmod(QFile::encodeName(dir_.path()).constData(), 0711); }
    bool gueltig() const { return dir_.isValid(); }
    QString pfad() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Each entry of a folder (and the folder itself, as "."): owner and mode.
QMap<QString, std::pair<uid_t, mode_t>> abbild(const QString& ordner) {
    QMap<QString, std::pair<uid_t, mode_t>> a;
    QStringList namen = QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    namen << QStringLiteral(".");
    for (const QString& n : namen) {
        struct stat st {};
        if (::lstat(QFile::encodeName(ordner + QLatin1Char('/') + n).constData(), &st) == 0)
            a.insert(n, {st.st_uid, st.st_mode});
    }
    return a;
}

} // namespace

// One instance per settings folder, whatever the environment says about runtime folders
// and however the folder is spelled; another settings folder is another instance.
TEST(EinzelInstanz, EineProEinstellungsordner) {
    const QString a = ordner("a");
    EinzelInstanz erste(a);
    ASSERT_TRUE(erste.versuche());
    EXPECT_GE(erste.deskriptor(), 0);

    const QByteArray laufzeit = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    EinzelInstanz ohneLaufzeitordner(a);
    EXPECT_FALSE(ohneLaufzeitordner.versuche());
    qputenv("XDG_RUNTIME_DIR", laufzeit);

    EinzelInstanz andersGeschrieben(a + QStringLiteral("/../instanz-a/"));
    EXPECT_FALSE(andersGeschrieben.versuche());
    EXPECT_EQ(andersGeschrieben.name(), erste.name());
    EinzelInstanz zweite(a);
    EXPECT_FALSE(zweite.versuche());
    EXPECT_EQ(zweite.deskriptor(), -1);

    EinzelInstanz andere(ordner("b"));
    EXPECT_TRUE(andere.versuche());
}

// The lock goes with its holder, also with one killed hard; a relaunch waits for it.
TEST(EinzelInstanz, FreiSobaldDerHalterGeht) {
    const QString o = ordner("frei");
    {
        Halter getoetet(EinzelInstanz::name(o));
        ASSERT_TRUE(getoetet.bereit());
        EinzelInstanz waehrend(o);
        EXPECT_FALSE(waehrend.versuche());
        getoetet.toete();
        EinzelInstanz danach(o);
        EXPECT_TRUE(danach.versuche());
    }
    auto alt = std::make_unique<EinzelInstanz>(o);
    ASSERT_TRUE(alt->versuche());
    std::thread gehen([&] {
        ::usleep(300 * 1000);
        alt.reset();
    });
    EinzelInstanz neu(o);
    EXPECT_TRUE(neu.versuche(20000));
    gehen.join();
}

// The socket lives in the private settings folder: another user's process cannot connect at
// all, even where every folder above lets it pass, and even when the folder was left open
// before the start. Our own user connects, also through a path longer than a socket
// address holds.
TEST(EinzelInstanz, NurDerBenutzerErreichtDenSocket) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
    OffenerPfad offen;
    ASSERT_TRUE(offen.gueltig());
    const QString lang = offen.pfad() + QLatin1Char('/') + QString(120, u'l');
    for (const QString& o : {offen.pfad() + QStringLiteral("/einstellungen"), lang}) {
        QDir().mkpath(o);
        ::chmod(QFile::encodeName(o).constData(), 0755);
        EinzelInstanz instanz(o);
        ASSERT_TRUE(instanz.versuche());
        ASSERT_GE(instanz.deskriptor(), 0);
        EXPECT_EQ(QFileInfo(o).permissions() & (QFile::ReadOther | QFile::ExeOther), 0);
        EXPECT_EQ(verbindeAlsNiemand(instanz.name()), EACCES) << o.toStdString();
        const int eigen = EinzelInstanz::verbinde(instanz.name());
        EXPECT_GE(eigen, 0) << o.toStdString();
        if (eigen >= 0) ::close(eigen);
    }
}

// The flock on the lock file in the settings folder decides, whatever a start sees of the
// socket (a start in another network or mount namespace), and it goes with its holder.
TEST(EinzelInstanz, SperrdateiHaeltUeberNetzwerkNamensraeumeHinweg) {
    const QString o = ordner("namensraum");
    auto anderswo = std::make_unique<Halter>(Halter::NurSperrdatei{o});
    ASSERT_TRUE(anderswo->bereit());
    EinzelInstanz zweite(o);
    EXPECT_FALSE(zweite.versuche());
    EXPECT_EQ(zweite.deskriptor(), -1) << "the socket is not taken while the lock is elsewhere";

    anderswo.reset();
    EXPECT_TRUE(zweite.versuche());
    EXPECT_GE(zweite.deskriptor(), 0);
    EinzelInstanz dritte(o);
    EXPECT_FALSE(dritte.versuche());
}

// The socket file itself keeps others out (0600, the user's), not only its folder: with the
// folder opened to passers-by after the start, another user still cannot connect.
TEST(EinzelInstanz, SocketdateiGehoertNurDemBenutzer) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
    OffenerPfad offen;
    ASSERT_TRUE(offen.gueltig());
    const QString o = offen.pfad() + QStringLiteral("/einstellungen");
    EinzelInstanz instanz(o);
    ASSERT_TRUE(instanz.versuche());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(instanz.name()).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
    EXPECT_EQ(st.st_uid, ::geteuid());
    ASSERT_EQ(::chmod(QFile::encodeName(o).constData(), 0711), 0);
    EXPECT_EQ(verbindeAlsNiemand(instanz.name()), EACCES);
}

// Another user made the settings folder first (theirs, 0777, in a config folder anyone may
// write) and listens on its socket file, or left a dead one there: the folder is refused as
// theirs before anything in it is touched. Their listener is never connected to, no lock
// or socket file is made there, and the folder stays as they left it.
TEST(EinzelInstanz, FremderOrdnerWirdNichtGeglaubt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
    for (const bool lauschen : {true, false}) {
        SCOPED_TRACE(lauschen ? "listener" : "dead socket file");
        OffenerPfad offen;
        ASSERT_TRUE(offen.gueltig());
        const QString config = offen.pfad() + QStringLiteral("/config");
        ASSERT_TRUE(QDir().mkpath(config));
        ASSERT_EQ(::chmod(QFile::encodeName(config).constData(), 0777), 0);
        const QString o = config + QStringLiteral("/vokami");
        FremderLauscher fremder(o, EinzelInstanz::name(o), lauschen);
        ASSERT_TRUE(fremder.bereit());
        const auto vorher = abbild(o);

        EinzelInstanz instanz(o);
        EXPECT_FALSE(instanz.versuche(300));
        EXPECT_EQ(instanz.ordner().befund, PrivaterOrdner::Befund::fremd);
        EXPECT_EQ(instanz.ordner().stelle, o);
        EXPECT_EQ(instanz.ordner().besitzer, FremderLauscher::uid);
        EXPECT_EQ(instanz.deskriptor(), -1);
        EXPECT_EQ(abbild(o), vorher);
        EXPECT_EQ(fremder.beende(), 0) << "their listener was connected to";
    }
}
