/*
 * Drives the updater inside the test process against loopback servers and real folders. The
 * fixture supplies its surroundings: keys, install tree, server address, busy flag, size cap and a
 * recorder for restarts. A typical test builds a release with baue, offers it with serviere, waits
 * for pruefeUndAktualisiere and then checks the result, the log and the tree. archivGrenze is
 * copied when updater() is called and has to be set before that, while basis and beschaeftigt are
 * read through callbacks and can change later.
 */
#include "VokamiCore/Aktualisierung/Updater.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Planer.h"

#include "Plattform/Aktualisierung/VerzeichnisInstallation.h"

#include "Gegenstellen/BackendGegenstelle.h"
#include "Gegenstellen/StoerGegenstelle.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/Ed25519Schluessel.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/KleinesDateisystem.h"
#include "Installationsbaum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using Ergebnis = Updater::Ergebnis;

const QString versionPfad = QStringLiteral("/linux-x86_64/version");
const QString archivPfad = QStringLiteral("/linux-x86_64/download/vokami.zip");

// A release as the server offers it: the bytes of the zip and the text of its signature. An empty
// sig makes serviere leave the field out.
struct Archiv {
    QByteArray zip;
    QString sig;
};

class UpdaterTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // The keys lie outside tmp, because baum.alles() walks the whole of tmp and should hold
    // nothing but the install tree and its neighbour folder.
    QTemporaryDir schluesselOrdner;
    Installationsbaum baum{tmp.path()};
    Ed25519Schluessel archivSchluessel{schluesselOrdner.path(), QStringLiteral("archiv")};
    Ed25519Schluessel releaseSchluessel{schluesselOrdner.path(), QStringLiteral("release")};
    BackendGegenstelle backend;
    QtPlaner planer;
    bool beschaeftigt = false;
    // Paths the updater asked to restart. The callback only notes them, so no program is started.
    QStringList neustarts;
    // Needs a backend that is already constructed, so it has to stay below that member.
    QString basis = backend.proxyURL();
    qint64 archivGrenze = 256LL * 1024 * 1024;

    void SetUp() override { ASSERT_TRUE(archivSchluessel.ok() && releaseSchluessel.ok()); }

    // baum: the fixture's tree unless another is given.
    std::unique_ptr<Updater> updater(bool mitSchluesseln = true,
                                     const Installationsbaum* anderer = nullptr) {
        // The callbacks hold this and the planner is passed as a bare pointer, so the updater must
        // not outlive the fixture.
        UpdaterDienste d;
        // Without keys, vertrauen keeps its default value, which the updater reports as
        // keineSchluessel.
        if (mitSchluesseln)
            d.vertrauen =
                UpdateVertrauen{archivSchluessel.oeffentlich(), releaseSchluessel.oeffentlich()};
        d.installation = std::make_unique<VerzeichnisInstallation>(
            (anderer ? anderer : &baum)->programm(), true);
        d.basis = [this] { return QUrl(basis); };
        d.beschaeftigt = [this] { return beschaeftigt; };
        d.neustart = [this](const QString& programm) { neustarts.append(programm); };
        d.planer = &planer;
        d.version = QStringLiteral("1.0.0");
        d.archivGrenze = archivGrenze;
        return std::make_unique<Updater>(std::move(d));
    }

    // A Python script builds and signs the variant named by fall. Both files are read into memory
    // because their folder is deleted on return. The check is an EXPECT, since ASSERT cannot be
    // used in a function that returns a value.
    Archiv baue(const QString& fall, const QString& version = QStringLiteral("2.0.0")) {
        QTemporaryDir aus;
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral("python3"),
                {QStringLiteral(ARCHIV_BAUEN), fall, version, archivSchluessel.pemPfad(),
                 releaseSchluessel.pemPfad(), aus.path()});
        EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << fall.toStdString();
        QFile zip(aus.path() + QStringLiteral("/vokami.zip"));
        QFile sig(aus.path() + QStringLiteral("/sig"));
        zip.open(QIODevice::ReadOnly);
        sig.open(QIODevice::ReadOnly);
        return {zip.readAll(), QString::fromLatin1(sig.readAll())};
    }

    // version is what the server claims; the version inside the archive was fixed earlier by baue.
    // The two can differ, as in the cleanup test, which announces 1.0.0 over an archive of 2.0.0.
    void serviere(const Archiv& a, const QString& version = QStringLiteral("2.0.0")) {
        QJsonObject antwort{{"version", version}};
        if (!a.sig.isEmpty()) antwort.insert(QStringLiteral("sig"), a.sig);
        backend.http().route("GET", versionPfad, [antwort](const Anfrage&) {
            return Antwort::json(200, QJsonDocument(antwort));
        });
        // The handler keeps its own copy of the bytes, so a may be a temporary.
        backend.http().route("GET", archivPfad, [zip = a.zip](const Anfrage&) {
            return Antwort::text(200, zip, "application/zip");
        });
    }

    // Reads the whole file anew on each call. Loops note the length of the text before a check and
    // search only what follows, so a line from an earlier case cannot satisfy a later one.
    static QString logText() {
        QFile f(geschriebenesLog());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    int anfragen(const QString& pfad) { return backend.http().anfragen(pfad).size(); }

    // The same answer as bytes, for servers that are given a finished body instead of a route.
    static QByteArray versionJson(const Archiv& a) {
        return QJsonDocument(QJsonObject{{"version", "2.0.0"}, {"sig", a.sig}}).toJson();
    }
};

// This process's anonymous memory (heap and the like) in KiB; file pages such as a mapped
// archive are the kernel's to drop and do not count.
qint64 anonymKB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // A line such as "RssAnon:    5120 kB" loses its first 8 characters, is trimmed to "5120 kB"
    // and gives 5120. If the file or the line is missing, the result is -1.
    for (const QByteArray& z : status.readAll().split('\n'))
        if (z.startsWith("RssAnon:")) return z.mid(8).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

TEST_F(UpdaterTest, AntwortenDerVersionsabfrage) {
    struct Fall {
        const char* name;
        Antwort antwort;
        Ergebnis ergebnis;
        const char* logZeile;
    };
    // A missing version counts as 0, and 1.0 equals 1.0.0. A line break in the server's text is
    // logged as a question mark, so an answer cannot add a log line of its own. The oversized body
    // has 70 * 1024 + 2 = 71682 bytes, above the limit of 65536. Some expected lines are only
    // beginnings, because the rest varies.
    const Fall faelle[] = {
        {"HTML", Antwort::text(502, "<html><body>Bad Gateway</body></html>", "text/html"),
         Ergebnis::fehler, "Update-Check übersprungen: "},
        {"leeres Objekt", Antwort::text(200, "{}", "application/json"), Ergebnis::aktuell,
         "Update-Check: aktuell (lokal 1.0.0, Server 0)"},
        {"Array", Antwort::text(200, "[]", "application/json"), Ergebnis::aktuell,
         "Update-Check: aktuell (lokal 1.0.0, Server 0)"},
        // A server that fails has not said the program is up to date, nor offered anything.
        {"Fehlerstatus mit leerem Objekt", Antwort::text(503, "{}", "application/json"),
         Ergebnis::fehler, "Update-Check übersprungen: HTTP-Status 503"},
        {"Fehlerstatus mit Version", Antwort::text(500, R"({"version":"9.0","sig":"x"})"),
         Ergebnis::fehler, "Update-Check übersprungen: HTTP-Status 500"},
        {"gleich mit Null", Antwort::text(200, R"({"version":"1.0","sig":"x"})"), Ergebnis::aktuell,
         "Update-Check: aktuell (lokal 1.0.0, Server 1.0)"},
        {"Zeilenumbruch im Text", Antwort::text(200, R"({"version":"0.1\nFEHLER: x"})"),
         Ergebnis::aktuell, "Update-Check: aktuell (lokal 1.0.0, Server 0.1?FEHLER: x)"},
        {"zu groß", Antwort::text(200, QByteArray(70 * 1024, ' ') + "{}"), Ergebnis::fehler,
         "Update-Check übersprungen: Antwort größer als 65536 Bytes"},
        // In words, not the JSON parser's own English text.
        {"kein JSON", Antwort::text(200, "version=2.0"), Ergebnis::fehler,
         "Update-Check übersprungen: Versionsangabe ist kein gültiges JSON (Byte "},
        {"Fehlerstatus in Worten", Antwort::text(503, "{}", "application/json"), Ergebnis::fehler,
         "Update-Check übersprungen: HTTP-Status 503 (Dienst nicht verfügbar)"},
    };
    // One updater goes through all cases, so a failed check must not block the next one.
    auto u = updater();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        backend.http().skripte("GET", versionPfad, f.antwort);
        const qsizetype anfang = logText().size();
        EXPECT_EQ(ergebnis(u->pruefeUndAktualisiere()), f.ergebnis);
        EXPECT_TRUE(logText().mid(anfang).contains(QString::fromUtf8(f.logZeile)))
            << logText().toStdString();
    }
    // Counted over all cases: none of these answers may lead to a download, not even the failed
    // one that names version 9.0.
    EXPECT_EQ(anfragen(archivPfad), 0);
    EXPECT_EQ(baum.aktuellesZiel(), QStringLiteral("versions/1.0.0"));
}

TEST_F(UpdaterTest, GeschlossenerPortIstUebersprungen) {
    // Listening briefly yields a free port number; once closed, nothing answers there and the
    // connection is refused.
    QTcpServer frei;
    ASSERT_TRUE(frei.listen(QHostAddress::LocalHost));
    basis = QStringLiteral("http://127.0.0.1:%1/openai/v1").arg(frei.serverPort());
    frei.close();
    // The temporary updater lives until the end of the full expression, so it is still there while
    // ergebnis waits for it.
    EXPECT_EQ(ergebnis(updater()->pruefeUndAktualisiere()), Ergebnis::fehler);
    EXPECT_TRUE(logText().contains(QStringLiteral("Update-Check übersprungen: ")));
}

TEST_F(UpdaterTest, NeuereVersionWirdInstalliertUndNeuGestartet) {
    // The old version's folder must come through the update unchanged, with the same entries,
    // modes and bytes.
    const auto vorher = Installationsbaum::schnappschuss(baum.wurzel() + "/versions/1.0.0");
    serviere(baue(QStringLiteral("gut")));
    EXPECT_EQ(ergebnis(updater()->pruefeUndAktualisiere()), Ergebnis::gefunden);

    EXPECT_EQ(baum.aktuellesZiel(), QStringLiteral("versions/2.0.0"));
    // The restart goes through the link current, not through the folder of the new version.
    EXPECT_EQ(neustarts, QStringList{baum.wurzel() + QStringLiteral("/current/bin/vokami")});
    EXPECT_EQ(Installationsbaum::schnappschuss(baum.wurzel() + "/versions/1.0.0"), vorher);
    const auto neu = Installationsbaum::schnappschuss(baum.wurzel() + "/versions/2.0.0");
    EXPECT_TRUE(neu.value(QStringLiteral("bin/vokami")).startsWith(QStringLiteral("100755 ")));
    EXPECT_TRUE(
        neu.value(QStringLiteral("share/readme.txt")).startsWith(QStringLiteral("100644 ")));
    EXPECT_EQ(neu.size(), 4); // bin, bin/vokami, share, share/readme.txt
    // No staging folder left behind.
    EXPECT_EQ(QDir(baum.wurzel() + "/versions")
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("1.0.0"), QStringLiteral("2.0.0")}));
    EXPECT_TRUE(
        logText().contains(QStringLiteral("Update verfügbar: 1.0.0 → 2.0.0 — lade herunter")));
    EXPECT_TRUE(logText().contains(QStringLiteral("Update installiert: 2.0.0 → starte neu")));
}

TEST_F(UpdaterTest, FeindlicheArchiveAendernNichts) {
    struct Fall {
        const char* fall;
        const char* logZeile;
    };
    // The first case has to fall at the signature over the whole archive, the others at a check of
    // the manifest or the zip. The expected line names the check, so an archive refused for some
    // other reason fails the test.
    const Fall faelle[] = {
        {"archivsig", "FEHLER: Update verworfen: Ed25519-Signatur ungültig oder fehlt"},
        {"manifestsig",
         "FEHLER: Update verworfen: Manifest ungültig: Signatur ungültig oder fehlt"},
        {"punktpunkt", "FEHLER: Update verworfen: Manifest ungültig: unsicherer Pfad"},
        {"absolut", "FEHLER: Update verworfen: Manifest ungültig: unsicherer Pfad"},
        {"backslash", "FEHLER: Update verworfen: Manifest ungültig: unsicherer Pfad"},
        {"symlink",
         "FEHLER: Update verworfen: Manifest ungültig: keine reguläre Datei: share/link"},
        // libzip already refuses an archive with a name twice.
        {"doppelt", "FEHLER: Update verworfen: Manifest ungültig: kein lesbares Zip-Archiv"},
        {"ungelistet",
         "FEHLER: Update verworfen: Manifest ungültig: nicht gelistet: share/extra.txt"},
        {"fehlend", "FEHLER: Update verworfen: Manifest ungültig: Datei fehlt: share/fehlt.txt"},
        {"hash", "FEHLER: Update verworfen: Manifest ungültig: SHA-256 falsch: share/readme.txt"},
        {"groesse", "FEHLER: Update verworfen: Manifest ungültig: Größe falsch: share/readme.txt"},
        {"plattform", "FEHLER: Update verworfen: Manifest ungültig: Plattform linux-aarch64"},
        {"downgrade", "FEHLER: Update verworfen: Manifest ungültig: Version 0.9.0 statt 2.0.0"},
        {"abgeschnitten", "FEHLER: Update verworfen: Manifest ungültig: kein lesbares Zip-Archiv"},
        {"ohne_programm",
         "FEHLER: Update verworfen: Manifest ungültig: bin/vokami fehlt oder ist nicht ausführbar"},
    };
    auto u = updater();
    const auto vorher = baum.alles();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        serviere(baue(QString::fromLatin1(f.fall)));
        const qsizetype anfang = logText().size();
        EXPECT_EQ(ergebnis(u->pruefeUndAktualisiere()), Ergebnis::fehler);
        EXPECT_TRUE(logText().mid(anfang).contains(QString::fromUtf8(f.logZeile)))
            << logText().toStdString();
        // alles() covers the whole temporary folder including aussen, so a file written beside the
        // install tree is noticed too.
        EXPECT_EQ(baum.alles(), vorher);
    }
    // This path lies outside the temporary folder, where the snapshot cannot see it.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/vokami-absolut")));
    EXPECT_TRUE(neustarts.isEmpty());
}

TEST_F(UpdaterTest, ArchivUeberDerGrenze) {
    // Has to come before updater(), which copies the value.
    archivGrenze = 600;
    const Archiv a = baue(QStringLiteral("gut"));
    // Makes sure that the archive really exceeds the cap; otherwise the failures below would prove
    // nothing about it.
    ASSERT_GT(a.zip.size(), 600);
    serviere(a);
    auto u = updater();
    const auto vorher = baum.alles();
    // Declared by Content-Length, then streamed in chunks without one.
    EXPECT_EQ(ergebnis(u->pruefeUndAktualisiere()), Ergebnis::fehler);
    Antwort gestueckelt;
    // The first piece of 400 bytes stays below 600, so only the running total can go over the cap,
    // when the second piece arrives.
    gestueckelt.stuecke = QList<Antwort::Stueck>{{a.zip.left(400), 0}, {a.zip.mid(400), 0}};
    backend.http().skripte("GET", archivPfad, gestueckelt);
    EXPECT_EQ(ergebnis(u->pruefeUndAktualisiere()), Ergebnis::fehler);
    // Both ways of going over the cap have to end in the same message, once for each check.
    EXPECT_EQ(logText().count(
                  QStringLiteral("Update-Download fehlgeschlagen: Antwort größer als 600 Bytes")),
              2);
    EXPECT_EQ(baum.alles(), vorher);
}

// The archive streams into the staging folder: whatever breaks the download (the cap, a cut
// body, a full disk) is a failure that leaves no file and no folder behind, and the same
// peer's good archive installs right after, without the download file in the version.
TEST_F(UpdaterTest, GestreamtesArchivHinterlaesstBeiFehlernNichts) {
    using V = StoerGegenstelle::Verhalten;
    StoerGegenstelle peer;
    basis = peer.basis();
    // 1024 * 1024 = 1048576 bytes, the number expected in the log line for the endless body.
    archivGrenze = 1024 * 1024;
    const Archiv gut = baue(QStringLiteral("gut"));
    // The version answer and its signature are valid throughout, so a failure below comes from the
    // download alone.
    peer.setze(versionPfad, V::gut, versionJson(gut));
    // A second tree on a file system that is full when the download starts.
    QTemporaryDir vollOrdner;
    KleinesDateisystem platte(vollOrdner.path(), 512);
    ASSERT_TRUE(platte.laeuft()) << platte.fehler().toStdString();
    // The tree has to be laid out before fuelle() takes up the space, or there would be no room
    // for it.
    const Installationsbaum vollerBaum(vollOrdner.path());
    ASSERT_TRUE(platte.fuelle());
    struct Fall {
        const char* name;
        V verhalten;
        const Installationsbaum* baum;
        const char* logZeile;
    };
    const Fall faelle[] = {
        {"endloser Körper", V::endlos, &baum,
         "Update-Download fehlgeschlagen: Antwort größer als 1048576 Bytes"},
        {"abgeschnitten", V::kurz, &baum, "Update-Download fehlgeschlagen: Antwort unvollständig"},
        {"volle Platte", V::gut, &vollerBaum,
         "Update-Download fehlgeschlagen: Archiv nicht geschrieben: "},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        peer.setze(archivPfad, f.verhalten, gut.zip, "application/zip");
        // A new updater for each case, because the install tree is fixed when it is built.
        auto u = updater(true, f.baum);
        const auto vorher = f.baum->alles();
        const qsizetype anfang = logText().size();
        EXPECT_EQ(ergebnis(u->pruefeUndAktualisiere(), 60000), Ergebnis::fehler);
        EXPECT_TRUE(logText().mid(anfang).contains(QString::fromUtf8(f.logZeile)))
            << logText().mid(anfang).toStdString();
        // The word belongs to a failed version check; a broken download must not be logged as one.
        EXPECT_FALSE(logText().mid(anfang).contains(QStringLiteral("übersprungen")));
        // A partial archive or a leftover staging folder would show up here as an extra entry.
        EXPECT_EQ(f.baum->alles(), vorher);
    }
    EXPECT_TRUE(neustarts.isEmpty());

    peer.setze(archivPfad, V::gut, gut.zip, "application/zip");
    EXPECT_EQ(ergebnis(updater()->pruefeUndAktualisiere(), 60000), Ergebnis::gefunden);
    EXPECT_EQ(baum.aktuellesZiel(), QStringLiteral("versions/2.0.0"));
    const auto neu = Installationsbaum::schnappschuss(baum.wurzel() + "/versions/2.0.0");
    // The exact list of keys shows that the downloaded zip was not left in the installed version.
    EXPECT_EQ(neu.keys(),
              (QStringList{QStringLiteral("bin"), QStringLiteral("bin/vokami"),
                           QStringLiteral("share"), QStringLiteral("share/readme.txt")}));
    EXPECT_EQ(QDir(baum.wurzel() + "/versions")
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("1.0.0"), QStringLiteral("2.0.0")}));
}

// A 100 MiB release from a server in another process: the download goes to disk as it
// arrives and the checks read the file, so this process's heap grows by far less than the
// archive.
TEST_F(UpdaterTest, GrossesArchivBleibtAusDemSpeicher) {
    constexpr qint64 groesse = 100LL * 1024 * 1024;
    QTemporaryDir web;
    const QString programm = web.filePath(QStringLiteral("programm"));
    {
        // Written in pieces of 1 MiB, so the test itself does not hold 100 MiB in memory. Random
        // bytes barely compress, which keeps the zip larger than groesse, and the fixed seed gives
        // the same content on each run. The inner block closes the file before the script reads
        // it.
        QFile f(programm);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray stueck(1024 * 1024, Qt::Uninitialized);
        QRandomGenerator zufall(4711);
        for (qint64 n = 0; n < groesse; n += stueck.size()) {
            // fillRange counts in 32-bit words: 1048576 / 4 = 262144 words fill one piece.
            zufall.fillRange(reinterpret_cast<quint32*>(stueck.data()), stueck.size() / 4);
            ASSERT_EQ(f.write(stueck), stueck.size());
        }
    }
    const QString download = web.filePath(QStringLiteral("linux-x86_64/download"));
    ASSERT_TRUE(QDir().mkpath(download));
    QProcess bau;
    bau.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The additional last argument hands over the large file that becomes bin/vokami; the size
    // check after the update relies on it.
    bau.start(QStringLiteral("python3"),
              {QStringLiteral(ARCHIV_BAUEN), QStringLiteral("gut"), QStringLiteral("2.0.0"),
               archivSchluessel.pemPfad(), releaseSchluessel.pemPfad(), download, programm});
    ASSERT_TRUE(bau.waitForFinished(300000) && bau.exitCode() == 0);
    QFile::remove(programm);
    QFile sig(download + QStringLiteral("/sig"));
    ASSERT_TRUE(sig.open(QIODevice::ReadOnly));
    // A plain file at the path the updater asks for, so a static web server is enough.
    QFile version(web.filePath(QStringLiteral("linux-x86_64/version")));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    // Only the signature goes into the answer, so the zip can stay empty here.
    version.write(versionJson({{}, QString::fromLatin1(sig.readAll())}));
    version.close();
    ASSERT_GT(QFileInfo(download + QStringLiteral("/vokami.zip")).size(), groesse);

    QProcess server;
    // Port 0 lets the system choose a free port, and -u makes Python print it at once instead of
    // holding it in a buffer. As a separate process, the server does not add to the memory
    // measured here.
    server.start(QStringLiteral("python3"),
                 {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                  QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                  QStringLiteral("--directory"), web.path()});
    const QRegularExpression portMuster(QStringLiteral("port (\\d+)"));
    QString port;
    QByteArray ausgabe;
    ASSERT_TRUE(warteBis(
        [&] {
            // Output can arrive in pieces, so it is collected and searched again each time;
            // captured(1) stays empty until the pattern matches.
            ausgabe += server.readAllStandardOutput();
            port = portMuster.match(QString::fromUtf8(ausgabe)).captured(1);
            return !port.isEmpty();
        },
        30000));
    // The web folder has nothing below openai/v1. The requests succeed because the updater puts
    // its own path behind host and port.
    basis = QStringLiteral("http://127.0.0.1:") + port + QStringLiteral("/openai/v1");

    auto u = updater();
    // Measured after the fixture and the updater are set up, so that only the growth during the
    // update counts.
    const qint64 basisKB = anonymKB();
    qint64 spitzeKB = basisKB;
    QTimer messer;
    QObject::connect(&messer, &QTimer::timeout, [&] { spitzeKB = std::max(spitzeKB, anonymKB()); });
    // The timer fires while ergebnis runs the event loop and samples the memory every 5 ms.
    messer.start(5);
    const Ergebnis e = ergebnis(u->pruefeUndAktualisiere(), 300000);
    messer.stop();
    server.kill();
    server.waitForFinished(5000);
    EXPECT_EQ(e, Ergebnis::gefunden) << logText().toStdString();
    EXPECT_EQ(QFileInfo(baum.wurzel() + QStringLiteral("/versions/2.0.0/bin/vokami")).size(),
              groesse);
    std::printf("Anonymer Speicher: Beginn %lld kB, Spitze %lld kB\n",
                static_cast<long long>(basisKB), static_cast<long long>(spitzeKB));
    // In KiB, so the limit is 48 MiB. Holding the whole archive on the heap would add at least
    // 102400 KiB and fail.
    EXPECT_LT(spitzeKB - basisKB, 48 * 1024);
}

TEST_F(UpdaterTest, OhneSignaturWirdGeladenUndVerworfen) {
    Archiv a = baue(QStringLiteral("gut"));
    a.sig.clear();
    serviere(a);
    const auto vorher = baum.alles();
    EXPECT_EQ(ergebnis(updater()->pruefeUndAktualisiere()), Ergebnis::fehler);
    // One request shows that the missing signature is not a reason to skip the download: the
    // archive is fetched and then refused.
    EXPECT_EQ(anfragen(archivPfad), 1);
    EXPECT_TRUE(logText().contains(
        QStringLiteral("FEHLER: Update verworfen: Ed25519-Signatur ungültig oder fehlt")));
    EXPECT_EQ(baum.alles(), vorher);
}

TEST_F(UpdaterTest, ZweiPruefungenTeilenSichEineAnfrage) {
    serviere(baue(QStringLiteral("gut")));
    auto u = updater();
    // Both calls are started before either is awaited. The second has to join the running check
    // and get the same result, without another request, download or restart.
    auto timer = starte(u->pruefeUndAktualisiere());
    auto knopf = starte(u->pruefeUndAktualisiere());
    EXPECT_EQ(ergebnisVon(timer), Ergebnis::gefunden);
    EXPECT_EQ(ergebnisVon(knopf), Ergebnis::gefunden);
    EXPECT_EQ(anfragen(versionPfad), 1);
    EXPECT_EQ(anfragen(archivPfad), 1);
    EXPECT_EQ(neustarts.size(), 1);
}

TEST_F(UpdaterTest, GepflanzteAltlastWirdNichtVerfolgt) {
    // versions/2.0.0 planted as a link to a folder outside the tree.
    ASSERT_TRUE(QFile::link(baum.aussen(), baum.wurzel() + QStringLiteral("/versions/2.0.0")));
    // If the updater wrote through the planted link, the new files would appear in this folder.
    const auto aussenVorher = Installationsbaum::schnappschuss(baum.aussen());
    serviere(baue(QStringLiteral("gut")));
    EXPECT_EQ(ergebnis(updater()->pruefeUndAktualisiere()), Ergebnis::gefunden);
    EXPECT_EQ(Installationsbaum::schnappschuss(baum.aussen()), aussenVorher);
    // A real folder has taken the place of the link.
    EXPECT_FALSE(QFileInfo(baum.wurzel() + QStringLiteral("/versions/2.0.0")).isSymLink());
    EXPECT_TRUE(QFile::exists(baum.wurzel() + QStringLiteral("/current/bin/vokami")));
}

TEST_F(UpdaterTest, LaufendesDiktatVerzoegertDenWechsel) {
    beschaeftigt = true;
    serviere(baue(QStringLiteral("gut")));
    auto u = updater();
    auto lauf = starte(u->pruefeUndAktualisiere());
    // The log line marks the point where the release is ready and only the switch is held back.
    ASSERT_TRUE(
        warteBis([] { return logText().contains(QStringLiteral("Update wartet")); }, 20000));
    warteBis([] { return false; }, 1200); // a few polls while the dictation runs
    EXPECT_FALSE(lauf->fertig);
    EXPECT_EQ(baum.aktuellesZiel(), QStringLiteral("versions/1.0.0"));
    EXPECT_TRUE(neustarts.isEmpty());
    // The updater reads the flag through its callback, so the waiting run sees the change and goes
    // on by itself.
    beschaeftigt = false;
    EXPECT_EQ(ergebnisVon(lauf), Ergebnis::gefunden);
    EXPECT_EQ(baum.aktuellesZiel(), QStringLiteral("versions/2.0.0"));
}

// At start the tree is cleaned up before the first check: the version before the
// running one stays, older ones and an interrupted update's staging folder go.
TEST_F(UpdaterTest, StartRaeumtAlteVersionenWeg) {
    const QString versionen = baum.wurzel() + QStringLiteral("/versions");
    // With 1.0.0 running, 0.9.0 is the version before it and stays, while 0.8.0 and the staging
    // folder have to go.
    for (const char* v : {"0.8.0/bin", "0.9.0/bin", ".staging-Xy12Zq/bin"})
        ASSERT_TRUE(QDir().mkpath(versionen + QLatin1Char('/') + QString::fromLatin1(v)));
    // The server names the version that is already running, so the check ends without an install
    // and the folder list shows the cleanup alone.
    serviere(baue(QStringLiteral("gut")), QStringLiteral("1.0.0"));
    auto u = updater();
    u->starteAutomatik();
    // Until the check has ended: the updater's coroutine would otherwise still wait on its
    // answer when the event loop stops with the test.
    ASSERT_TRUE(warteBis(
        [] {
            return logText().contains(
                QStringLiteral("Update-Check: aktuell (lokal 1.0.0, Server 1.0.0)"));
        },
        60000));
    EXPECT_EQ(anfragen(versionPfad), 1);
    EXPECT_EQ(QDir(versionen).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("0.9.0"), QStringLiteral("1.0.0")}));
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("Update-Aufräumen: entfernt ")));
    EXPECT_TRUE(log.contains(QStringLiteral("versions/0.8.0"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("versions/.staging-Xy12Zq"))) << log.toStdString();
}

TEST_F(UpdaterTest, OhneSchluesselKeineAnfrage) {
    // A good release is on offer, so the absence of requests comes from the missing keys.
    serviere(baue(QStringLiteral("gut")));
    auto u = updater(false);
    EXPECT_EQ(u->ausGrund(), UpdateAus::keineSchluessel);
    u->starteAutomatik();
    // Called directly as well, since the missing keys have to stop this way in and not just the
    // automatic one.
    EXPECT_EQ(ergebnis(u->pruefeUndAktualisiere()), Ergebnis::fehler);
    EXPECT_EQ(backend.http().anfragen().size(), 0);
    EXPECT_TRUE(logText().contains(
        QStringLiteral("Selbstaktualisierung aus: ohne Update-Schlüssel gebaut")));
}

} // namespace
