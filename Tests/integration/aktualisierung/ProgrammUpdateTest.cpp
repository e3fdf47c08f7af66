#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XvfbSitzung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include <gtest/gtest.h>

namespace {

const QString versionPfad = QStringLiteral("/linux-x86_64/version");
const QString archivPfad = QStringLiteral("/linux-x86_64/download/vokami.zip");

QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The test program installed with scripts/install-user in a temporary prefix, the loopback
// backend serving a newer release whose bin/vokami is a stub that leaves a marker.
class ProgrammUpdate : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    XvfbSitzung x{{.setzeDisplay = false}};
    BackendGegenstelle backend;
    QProcess prozess;
    QString prefix = tmp.path() + QStringLiteral("/prefix");
    QString schluessel = QStringLiteral(TEST_SCHLUESSEL_ORDNER);

    void TearDown() override { stoppe(); }

    QString xdg(const QString& rest) const { return tmp.path() + QStringLiteral("/xdg/") + rest; }
    QString wurzel() const { return prefix + QStringLiteral("/lib/vokami"); }
    QString logText() const {
        return QString::fromUtf8(lies(xdg(QStringLiteral("state/vokami/vokami.log"))));
    }

    static int fuehreAus(const QString& programm, const QStringList& argumente) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(programm, argumente);
        if (!p.waitForFinished(60000)) return -1;
        return p.exitCode();
    }

    void installiere() {
        ASSERT_EQ(fuehreAus(QStringLiteral(VOKAMI_SKRIPTE "/install-user"),
                            {QStringLiteral("--prefix"), prefix, QStringLiteral("--version"),
                             QStringLiteral("1.0.0"), QStringLiteral("--programm"),
                             QStringLiteral(TESTPROGRAMM), QStringLiteral("--anwendungen"),
                             tmp.path() + QStringLiteral("/apps")}),
                  0);
    }

    QString stub() const {
        const QString pfad = tmp.path() + QStringLiteral("/stub");
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\nprintf '%s\\n' \"$0\" > \"$XDG_STATE_HOME/stub-lief\"\n");
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return pfad;
    }

    // "gut": a release made by scripts/release-archiv; else a hostile case.
    void veroeffentliche(const QString& fall) {
        const QString aus = tmp.path() + QStringLiteral("/release-") + fall;
        QDir().mkpath(aus);
        QByteArray zip;
        QByteArray sig;
        if (fall == u"gut") {
            ASSERT_EQ(
                fuehreAus(QStringLiteral(VOKAMI_SKRIPTE "/release-archiv"),
                          {QStringLiteral("--version"), QStringLiteral("2.0.0"),
                           QStringLiteral("--archiv-schluessel"), schluessel + "/archiv.pem",
                           QStringLiteral("--release-schluessel"), schluessel + "/release.pem",
                           QStringLiteral("--ausgabe"), aus, QStringLiteral("--programm"), stub()}),
                0);
            zip = lies(aus + QStringLiteral("/linux-x86_64/download/vokami.zip"));
            sig = QJsonDocument::fromJson(lies(aus + QStringLiteral("/linux-x86_64/version")))
                      .object()
                      .value(QStringLiteral("sig"))
                      .toString()
                      .toLatin1();
        } else {
            ASSERT_EQ(
                fuehreAus(QStringLiteral("python3"),
                          {QStringLiteral(ARCHIV_BAUEN), fall, QStringLiteral("2.0.0"),
                           schluessel + "/archiv.pem", schluessel + "/release.pem", aus, stub()}),
                0);
            zip = lies(aus + QStringLiteral("/vokami.zip"));
            sig = lies(aus + QStringLiteral("/sig"));
        }
        const QJsonObject antwort{{"version", "2.0.0"}, {"sig", QString::fromLatin1(sig)}};
        backend.http().route("GET", versionPfad, [antwort](const Anfrage&) {
            return Antwort::json(200, QJsonDocument(antwort));
        });
        backend.http().route("GET", archivPfad, [zip](const Anfrage&) {
            return Antwort::text(200, zip, "application/zip");
        });
    }

    void starte(const QString& programm) {
        for (const char* o : {"config/vokami", "state", "data", "cache", "runtime"})
            QDir().mkpath(xdg(QString::fromLatin1(o)));
        QFile::setPermissions(xdg(QStringLiteral("runtime")), QFileDevice::ReadOwner |
                                                                  QFileDevice::WriteOwner |
                                                                  QFileDevice::ExeOwner);
        QFile einst(xdg(QStringLiteral("config/vokami/vokami.json")));
        einst.open(QIODevice::WriteOnly);
        einst.write(QJsonDocument(QJsonObject{{"proxyURL", QJsonObject{{"s", backend.proxyURL()}}}})
                        .toJson());
        einst.close();
        auto umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("DISPLAY"), x.display());
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        for (const char* n : {"CONFIG", "STATE", "DATA", "CACHE", "RUNTIME"}) {
            const QString name = QString::fromLatin1(n);
            umgebung.insert(
                QStringLiteral("XDG_") + name +
                    (name == u"RUNTIME" ? QStringLiteral("_DIR") : QStringLiteral("_HOME")),
                xdg(name.toLower()));
        }
        umgebung.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        prozess.setProcessEnvironment(umgebung);
        prozess.setProcessChannelMode(QProcess::ForwardedChannels);
        prozess.start(QStringLiteral("dbus-run-session"), {QStringLiteral("--"), programm});
        ASSERT_TRUE(prozess.waitForStarted(5000));
        ASSERT_TRUE(
            warteBis([&] { return logText().contains(QStringLiteral("App gestartet")); }, 20000))
            << logText().toStdString();
    }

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
    starte(prefix + QStringLiteral("/bin/vokami"));
    ASSERT_TRUE(warteBis([&] { return prozess.state() == QProcess::NotRunning; }, 60000))
        << logText().toStdString();
    EXPECT_EQ(prozess.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(prozess.exitCode(), 0);
    const QString marke = xdg(QStringLiteral("state/stub-lief"));
    ASSERT_TRUE(warteBis([&] { return QFile::exists(marke) && !lies(marke).isEmpty(); }, 10000));
    EXPECT_EQ(lies(marke).trimmed(), (wurzel() + QStringLiteral("/current/bin/vokami")).toUtf8());
    EXPECT_EQ(QFile::symLinkTarget(wurzel() + QStringLiteral("/current")),
              wurzel() + QStringLiteral("/versions/2.0.0"));
    EXPECT_EQ(lies(wurzel() + QStringLiteral("/versions/1.0.0/bin/vokami")), alt);
    EXPECT_EQ(lies(wurzel() + QStringLiteral("/versions/1.0.0/bin/vokami")),
              lies(QStringLiteral(TESTPROGRAMM)));
    EXPECT_TRUE(logText().contains(QStringLiteral("Update installiert: 2.0.0 → starte neu")));
}

TEST_F(ProgrammUpdate, FeindlichesArchivLaesstDasProgrammLaufen) {
    ASSERT_TRUE(x.laeuft());
    installiere();
    veroeffentliche(QStringLiteral("ungelistet"));
    starte(prefix + QStringLiteral("/bin/vokami"));
    ASSERT_TRUE(warteBis(
        [&] {
            return logText().contains(
                QStringLiteral("FEHLER: Update verworfen: Manifest ungültig: nicht gelistet"));
        },
        30000))
        << logText().toStdString();
    warteBis([] { return false; }, 1000);
    EXPECT_EQ(prozess.state(), QProcess::Running);
    EXPECT_EQ(QFile::symLinkTarget(wurzel() + QStringLiteral("/current")),
              wurzel() + QStringLiteral("/versions/1.0.0"));
    EXPECT_FALSE(QFile::exists(xdg(QStringLiteral("state/stub-lief"))));
}

TEST_F(ProgrammUpdate, AusDemBauordnerKeineAnfrage) {
    ASSERT_TRUE(x.laeuft());
    veroeffentliche(QStringLiteral("gut"));
    starte(QStringLiteral(TESTPROGRAMM));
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
