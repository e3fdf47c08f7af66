#include "VokamiCore/Grundlagen/EinzelInstanz.h"

#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/TestUmgebung.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QString ordner(const char* name) {
    return TestUmgebung::wurzel() + QStringLiteral("/instanz-") + QString::fromLatin1(name);
}

// A child process that holds the abstract name, optionally as another user, or only the
// flock on the settings folder's lock file (what a running instance in another network
// namespace shows of itself); ends with the object.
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
    Halter(const QString& name, uid_t uid) {
        const QByteArray n = name.toUtf8();
        starte([n, uid] {
            if (uid != ::geteuid() && (::setgid(uid) != 0 || ::setuid(uid) != 0)) return false;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::memcpy(a.sun_path + 1, n.constData(), size_t(n.size()));
            const auto laenge = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n.size());
            return ::bind(fd, reinterpret_cast<sockaddr*>(&a), laenge) == 0 && ::listen(fd, 4) == 0;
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
        Halter getoetet(EinzelInstanz::name(o), ::geteuid());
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

// An abstract name has no file rights: another user's process on it does not stop us, and
// the lock file in the private settings folder keeps one instance.
TEST(EinzelInstanz, NameEinesAnderenBenutzers) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
    const QString o = ordner("fremd");
    Halter fremd(EinzelInstanz::name(o), 65534);
    ASSERT_TRUE(fremd.bereit());
    const qint64 ab = QFileInfo(geschriebenesLog()).size();
    EinzelInstanz erste(o);
    EXPECT_TRUE(erste.versuche());
    EXPECT_EQ(erste.deskriptor(), -1);
    EinzelInstanz zweite(o);
    EXPECT_FALSE(zweite.versuche());
    QFile f(geschriebenesLog());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    f.seek(ab);
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("gehört Benutzer 65534")));
}

// Abstract sockets are private to a network namespace: a start under `unshare -n` does not
// see the running instance's name. The flock on the lock file in the settings folder holds
// across namespaces, and it goes with its holder.
TEST(EinzelInstanz, SperrdateiHaeltUeberNetzwerkNamensraeumeHinweg) {
    const QString o = ordner("namensraum");
    auto anderswo = std::make_unique<Halter>(Halter::NurSperrdatei{o});
    ASSERT_TRUE(anderswo->bereit());
    EinzelInstanz zweite(o);
    EXPECT_FALSE(zweite.versuche());
    EXPECT_EQ(zweite.deskriptor(), -1) << "the name is not taken while the lock is elsewhere";

    anderswo.reset();
    EXPECT_TRUE(zweite.versuche());
    EXPECT_GE(zweite.deskriptor(), 0);
    EinzelInstanz dritte(o);
    EXPECT_FALSE(dritte.versuche());
}
