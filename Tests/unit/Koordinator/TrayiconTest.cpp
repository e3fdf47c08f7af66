// Where the status panel opens, and how a second start reaches the running program.
#include "Vokami/Koordinator/Trayicon.h"
#include "Vokami/Koordinator/InstanzRuf.h"

#include "Fakes/FakePlaner.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/TestUmgebung.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/EinzelInstanz.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(Trayicon, PanelPosition) {
    const QRect schirm(0, 0, 1280, 800);
    const QSize panel(300, 400);
    struct Fall {
        const char* name;
        QRect symbol;
        QPoint zeiger;
        QPoint erwartet;
    };
    const Fall faelle[] = {
        {"oben: unter dem symbol zentriert", {600, 0, 24, 24}, {}, {461, 24}},
        {"unten: darueber", {600, 776, 24, 24}, {}, {461, 376}},
        {"am rechten rand: im bildschirm", {1260, 0, 20, 24}, {}, {980, 24}},
        {"ohne symbolort: am zeiger", {}, {100, 50}, {0, 50}},
        {"ohne symbolort, zeiger unten", {}, {700, 790}, {550, 390}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Trayicon::panelPosition(f.symbol, panel, schirm, f.zeiger), f.erwartet);
    }
}

TEST(InstanzRuf, ZweiterStartOeffnetDasPanel) {
    const QString ordner = TestUmgebung::wurzel() + QStringLiteral("/ruf");
    const QString name = EinzelInstanz::name(ordner);
    EXPECT_FALSE(InstanzRuf::rufe(name)); // nothing listens

    EinzelInstanz instanz(ordner);
    ASSERT_TRUE(instanz.versuche());
    InstanzRuf ruf;
    int gerufen = 0;
    ruf.beiRuf = [&] { ++gerufen; };
    ASSERT_TRUE(ruf.lausche(instanz.deskriptor()));
    // The second start's side blocks, but the kernel queues the connection and the line.
    EXPECT_TRUE(InstanzRuf::rufe(name));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gerufen == 1; }, 30000));

    // Anything else is ignored: once the program has read the line and hung up, nothing
    // was called.
    QLocalSocket fremd;
    fremd.connectToServer(name);
    ASSERT_TRUE(fremd.waitForConnected(30000));
    fremd.write("rm -rf /\n");
    fremd.flush();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return fremd.state() == QLocalSocket::UnconnectedState; }, 30000));
    EXPECT_EQ(gerufen, 1);
}

namespace {

// Runs `anzahl` connections to the socket file `name` in a child process as user nobody,
// each sending a well-formed request; true when every one connected. The event loop runs
// meanwhile: the program's side must take them for the child to get through.
bool rufeAlsFremder(const QByteArray& name, int anzahl) {
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        // The program may hang up before the request is written: that is its answer.
        std::signal(SIGPIPE, SIG_IGN);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof a.sun_path) ::_exit(5);
        std::memcpy(a.sun_path, name.constData(), size_t(name.size()));
        for (int i = 0; i < anzahl; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ::_exit(4);
            const char anfrage[] = "zeigePanel\n";
            [[maybe_unused]] const auto w = ::write(fd, anfrage, sizeof anfrage - 1);
            ::close(fd);
        }
        ::_exit(0);
    }
    int status = -1;
    const bool fertig =
        QTest::qWaitFor([&] { return ::waitpid(kind, &status, WNOHANG) == kind; }, 60000);
    if (!fertig) {
        ::kill(kind, SIGKILL);
        ::waitpid(kind, &status, 0);
        return false;
    }
    // What the child left queued is taken in this turn of the loop.
    QCoreApplication::processEvents();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QByteArray logSeit(qint64 ab) {
    QFile f(geschriebenesLog());
    return f.open(QIODevice::ReadOnly) ? f.readAll().mid(ab) : QByteArray();
}

} // namespace

// Behind the folder's rights, the program checks the caller itself: with the settings
// folder and the socket opened to everyone after the start, a request of another user is
// refused, however well formed, and a stream of them costs one log line a minute with the
// count.
TEST(InstanzRuf, AndererBenutzerWirdAbgewiesenUndGezaehlt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
    QTemporaryDir offen;
    ASSERT_TRUE(offen.isValid());
    const QString ordner = offen.path() + QStringLiteral("/ruf-fremd");
    EinzelInstanz instanz(ordner);
    ASSERT_TRUE(instanz.versuche());
    for (const QString& p : {offen.path(), ordner})
        ::chmod(QFile::encodeName(p).constData(), 0711);
    ::chmod(QFile::encodeName(instanz.name()).constData(), 0666);
    FakePlaner planer;
    InstanzRuf ruf(planer);
    int gerufen = 0;
    ruf.beiRuf = [&] { ++gerufen; };
    ASSERT_TRUE(ruf.lausche(instanz.deskriptor()));
    const qint64 ab = QFileInfo(geschriebenesLog()).size();
    const QByteArray name = instanz.name().toUtf8();
    const QByteArray zeile("Instanz-Ruf eines anderen Benutzers abgewiesen");

    // The first refusal is told at once.
    ASSERT_TRUE(rufeAlsFremder(name, 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return logSeit(ab).contains(zeile); }, 30000));
    // The next ones within the minute are only counted. Our own request, queued behind
    // them, shows when all of them were taken.
    ASSERT_TRUE(rufeAlsFremder(name, 40));
    EXPECT_TRUE(InstanzRuf::rufe(instanz.name()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gerufen == 1; }, 30000));
    EXPECT_EQ(logSeit(ab).count(zeile), 1);

    planer.vorspulen(InstanzRuf::protokollAbstandMs);
    EXPECT_EQ(logSeit(ab).count(zeile), 2);
    EXPECT_TRUE(logSeit(ab).contains(zeile + " (40-mal in der letzten Minute)"))
        << logSeit(ab).toStdString();
    // A quiet minute writes nothing and leaves nothing planned: the idle program is idle.
    planer.vorspulen(InstanzRuf::protokollAbstandMs);
    EXPECT_EQ(planer.ausstehend(), 0u);
    EXPECT_EQ(logSeit(ab).count(zeile), 2);
    // A refusal after that is told at once again.
    ASSERT_TRUE(rufeAlsFremder(name, 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return logSeit(ab).count(zeile) == 3; }, 30000));
    EXPECT_EQ(gerufen, 1);
}
