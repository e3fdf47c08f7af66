/*
 * Runs the test program as a real process on a virtual X display and checks what its self-update
 * does to the install tree. A test publishes a release on the loopback backend first and then
 * calls starte, because the program looks for updates on its own once it runs. Results are read
 * from outside: the log file, the target of the link current, the marker left by the stub and the
 * requests the backend has recorded. Settings, state and install tree all lie below one temporary
 * folder.
 */
#include "Benutzerinstallation.h"
#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XvfbSitzung.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include <gtest/gtest.h>

namespace {

const QString versionPfad = Benutzerinstallation::versionPfad;
const QString archivPfad = Benutzerinstallation::archivPfad;

QByteArray lies(const QString& pfad) {
    return Benutzerinstallation::lies(pfad);
}

// The test program installed with scripts/install-user in a temporary prefix, the loopback
// backend serving a newer release whose bin/vokami is a stub that leaves a marker.
class ProgrammUpdate : public ::testing::Test {
protected:
    // The order of the members matters: installation takes its path from tmp, so tmp has to be
    // constructed first. Destruction runs backwards, so prozess is gone before the backend and the
    // folder it uses.
    QTemporaryDir tmp;
    XvfbSitzung x{{.setzeDisplay = false}};
    BackendGegenstelle backend;
    QProcess prozess;
    Benutzerinstallation installation{tmp.path()};

    // Runs even when an ASSERT has ended the test early, so the child does not outlive its test.
    void TearDown() override { stoppe(); }

    QString xdg(const QString& rest) const { return tmp.path() + QStringLiteral("/xdg/") + rest; }
    QString wurzel() const { return installation.wurzel(); }
    QString logText() const {
        return QString::fromUtf8(lies(xdg(QStringLiteral("state/vokami/vokami.log"))));
    }

    // ASSERT macros need a function that returns void, which is why these helpers give back no
    // result.
    void installiere() { ASSERT_TRUE(installation.installiere()); }
    void veroeffentliche(const QString& fall) {
        ASSERT_TRUE(installation.veroeffentliche(fall, backend.http()));
    }

    void starte(const QString& programm) {
        for (const char* o : {"config/vokami", "state", "data", "cache", "runtime"})
            QDir().mkpath(xdg(QString::fromLatin1(o)));
        // The XDG base directory specification wants the runtime folder open to its owner only,
        // hence mode 0700.
        QFile::setPermissions(xdg(QStringLiteral("runtime")), QFileDevice::ReadOwner |
                                                                  QFileDevice::WriteOwner |
                                                                  QFileDevice::ExeOwner);
        // Written before the start, so that the program finds the loopback backend in its
        // settings.
        QFile einst(xdg(QStringLiteral("config/vokami/vokami.json")));
        einst.open(QIODevice::WriteOnly);
        einst.write(QJsonDocument(QJsonObject{{"proxyURL", QJsonObject{{"s", backend.proxyURL()}}}})
                        .toJson());
        einst.close();
        auto umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("DISPLAY"), x.display());
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // CONFIG becomes XDG_CONFIG_HOME with the folder xdg/config; RUNTIME is the exception and
        // becomes XDG_RUNTIME_DIR with xdg/runtime.
        for (const char* n : {"CONFIG", "STATE", "DATA", "CACHE", "RUNTIME"}) {
            const QString name = QString::fromLatin1(n);
            umgebung.insert(
                QStringLiteral("XDG_") + name +
                    (name == u"RUNTIME" ? QStringLiteral("_DIR") : QStringLiteral("_HOME")),
                xdg(name.toLower()));
        }
        // dbus-run-session gives its child a bus of its own; the address of the caller's bus must
        // not be passed on.
        umgebung.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        prozess.setProcessEnvironment(umgebung);
        prozess.setProcessChannelMode(QProcess::ForwardedChannels);
        prozess.start(QStringLiteral("dbus-run-session"), {QStringLiteral("--"), programm});
        ASSERT_TRUE(prozess.waitForStarted(5000));
        // waitForStarted only proves that the wrapper runs. The log line shows that the program
        // itself has come up.
        ASSERT_TRUE(
            warteBis([&] { return logText().contains(QStringLiteral("App gestartet")); }, 20000))
            << logText().toStdString();
    }

    // prozess is the dbus-run-session wrapper, so SIGTERM goes to its children, whose ids the
    // kernel lists separated by blanks. The wrapper then ends by itself; after 15 seconds it is
    // killed.
    void stoppe() {
        if (prozess.state() == QProcess::NotRunning) return;
        const qint64 huelle = prozess.processId();
        for (const QByteArray& kind :
             lies(QStringLiteral("/proc/%1/task/%1/children").arg(huelle)).trimmed().split(' '))
            if (!kind.isEmpty()) ::kill(static_cast<pid_t>(kind.toLongLong()), SIGTERM);
        if (!warteBis([&] { return prozess.state() == QProcess::NotRunning; }, 15000)) {
            prozess.kill();
            prozess.waitForFinished(5000);
        }
    }
};

TEST_F(ProgrammUpdate, NeueVersionLaeuftAusCurrent) {
    ASSERT_TRUE(x.laeuft());
    installiere();
    veroeffentliche(QStringLiteral("gut"));
    const QByteArray alt = lies(wurzel() + QStringLiteral("/versions/1.0.0/bin/vokami"));
    starte(installation.starter());
    // The wrapper passes on the exit status of the program, so the checks below speak about the
    // old version's exit.
    ASSERT_TRUE(warteBis([&] { return prozess.state() == QProcess::NotRunning; }, 60000))
        << logText().toStdString();
    EXPECT_EQ(prozess.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(prozess.exitCode(), 0);
    const QString marke = xdg(QStringLiteral("state/stub-lief"));
    // The file can exist before its content is written, so an empty marker counts as not there
    // yet.
    ASSERT_TRUE(warteBis([&] { return QFile::exists(marke) && !lies(marke).isEmpty(); }, 10000));
    EXPECT_EQ(lies(marke).trimmed(), (wurzel() + QStringLiteral("/current/bin/vokami")).toUtf8());
    // symLinkTarget returns an absolute path even for a relative link.
    EXPECT_EQ(QFile::symLinkTarget(wurzel() + QStringLiteral("/current")),
              wurzel() + QStringLiteral("/versions/2.0.0"));
    EXPECT_EQ(lies(wurzel() + QStringLiteral("/versions/1.0.0/bin/vokami")), alt);
    EXPECT_EQ(lies(wurzel() + QStringLiteral("/versions/1.0.0/bin/vokami")),
              lies(Benutzerinstallation::testprogramm()));
    EXPECT_TRUE(logText().contains(QStringLiteral("Update installiert: 2.0.0 → starte neu")));
}

TEST_F(ProgrammUpdate, FeindlichesArchivLaesstDasProgrammLaufen) {
    ASSERT_TRUE(x.laeuft());
    installiere();
    veroeffentliche(QStringLiteral("ungelistet"));
    starte(installation.starter());
    ASSERT_TRUE(warteBis(
        [&] {
            return logText().contains(
                QStringLiteral("FEHLER: Update verworfen: Manifest ungültig: nicht gelistet"));
        },
        30000))
        << logText().toStdString();
    // The condition is never true, so this waits the full second and gives a late exit or restart
    // time to show.
    warteBis([] { return false; }, 1000);
    EXPECT_EQ(prozess.state(), QProcess::Running);
    EXPECT_EQ(QFile::symLinkTarget(wurzel() + QStringLiteral("/current")),
              wurzel() + QStringLiteral("/versions/1.0.0"));
    EXPECT_FALSE(QFile::exists(xdg(QStringLiteral("state/stub-lief"))));
}

TEST_F(ProgrammUpdate, AusDemBauordnerKeineAnfrage) {
    ASSERT_TRUE(x.laeuft());
    // There is no installiere here, but a good release is on offer: the empty request lists below
    // then come from the program's decision and not from a lack of updates.
    veroeffentliche(QStringLiteral("gut"));
    starte(Benutzerinstallation::testprogramm());
    ASSERT_TRUE(warteBis(
        [&] {
            return logText().contains(
                QStringLiteral("Selbstaktualisierung aus: keine Benutzerinstallation"));
        },
        10000))
        << logText().toStdString();
    warteBis([] { return false; }, 1000);
    EXPECT_TRUE(backend.http().anfragen(versionPfad).isEmpty());
    EXPECT_TRUE(backend.http().anfragen(archivPfad).isEmpty());
}

} // namespace
