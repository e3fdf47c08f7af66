/*
 * Tests how an update is written into a staging folder, switched to through the "current" symlink
 * and cleaned up after, on real directory trees in temporary folders. The usual path is bereite,
 * then schreibe for the files, then schalteUm; dropping the Bereitstellung without a switch must
 * leave the tree as it was. Several tests therefore compare a snapshot from before with one taken
 * after the inner scope has ended. The later tests cover which versions the clean-up keeps and the
 * reasons for which an installation refuses updates.
 */
#include "Plattform/Aktualisierung/VerzeichnisBereitstellung.h"
#include "Plattform/Aktualisierung/VerzeichnisInstallation.h"

#include "Hilfen/KleinesDateisystem.h"
#include "Installationsbaum.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Serves a byte array as the content of an archive entry, so the tests need no archive.
class Bytes final : public Eintragsleser {
public:
    explicit Bytes(QByteArray d)
        : daten(std::move(d)) {}
    qint64 lies(char* puffer, qint64 max) override {
        // Never hands out more than is left: of ten bytes, a read with max 6 returns 6, the next
        // one 4 and any further one 0, which marks the end.
        const qint64 n = std::min<qint64>(max, daten.size() - pos);
        std::memcpy(puffer, daten.constData() + pos, static_cast<size_t>(n));
        pos += n;
        return n;
    }
    QByteArray daten;
    qint64 pos = 0;
};

// ASSERT cannot be used in a function that returns a value, so a failure is only recorded here and
// the caller gets a null pointer.
std::unique_ptr<Bereitstellung> bereite(VerzeichnisInstallation& inst) {
    QString fehler;
    auto b = inst.bereite(fehler);
    EXPECT_TRUE(b) << fehler.toStdString();
    return b;
}

TEST(Bereitstellung, SchreibtNurInDenStagingOrdner) {
    QTemporaryDir tmp;
    Installationsbaum baum(tmp.path());
    VerzeichnisInstallation inst(baum.programm(), true);
    const auto vorher = baum.alles();
    {
        auto b = bereite(inst);
        Bytes inhalt("0123456789");
        // The entry has ten bytes and the limit is six. Reaching the limit is no error, and both
        // the count and the hash cover just the bytes written, "012345".
        const auto g = b->schreibe(QStringLiteral("bin/vokami"), inhalt, 6, 0755);
        EXPECT_TRUE(g.fehler.isEmpty());
        EXPECT_EQ(g.bytes, 6); // stops at the limit
        EXPECT_EQ(g.sha256, QCryptographicHash::hash("012345", QCryptographicHash::Sha256));
        Bytes nochmal("x");
        EXPECT_FALSE(b->schreibe(QStringLiteral("bin/vokami"), nochmal, 10, 0644).fehler.isEmpty())
            << "never over an existing name";
        // One path for each form that must be refused: up and out, out by way of a subfolder,
        // absolute, with an empty part, and with a "." part.
        for (const char* pfad : {"../x", "a/../../x", "/abs", "a//b", "./a"}) {
            SCOPED_TRACE(pfad);
            Bytes x("x");
            EXPECT_FALSE(b->schreibe(QString::fromLatin1(pfad), x, 10, 0644).fehler.isEmpty());
        }
    }
    // Dropped before the switch: the staging folder is gone, nothing else changed.
    EXPECT_EQ(baum.alles(), vorher);
}

// A second thread keeps looking up the program through "current" while versions are switched. If
// the link were removed and then made anew, a lookup in between would fail and be counted.
TEST(Bereitstellung, CurrentBleibtWaehrendDesWechselsAufloesbar) {
    QTemporaryDir tmp;
    Installationsbaum baum(tmp.path());
    VerzeichnisInstallation inst(baum.programm(), true);
    const QByteArray ziel =
        QFile::encodeName(baum.wurzel() + QStringLiteral("/current/bin/vokami"));
    std::atomic<bool> fertig{false};
    std::atomic<int> fehlschlaege{0};
    std::atomic<int> versuche{0};
    std::thread leser([&] {
        while (!fertig) {
            struct stat st {};
            // stat follows the symlink, so this fails both when "current" is missing and when its
            // target has no program yet.
            if (::stat(ziel.constData(), &st) != 0) ++fehlschlaege;
            ++versuche;
        }
    });
    // i runs from 2 to 41, which makes 40 switches and leaves 41.0.0 as the current version.
    for (int i = 2; i < 42; ++i) {
        auto b = bereite(inst);
        Bytes programm("#!/bin/sh\n");
        ASSERT_TRUE(
            b->schreibe(QStringLiteral("bin/vokami"), programm, 100, 0755).fehler.isEmpty());
        ASSERT_EQ(b->schalteUm(QStringLiteral("%1.0.0").arg(i)), QString());
    }
    // Must come before join, as the reader loops until it sees the flag.
    fertig = true;
    leser.join();
    // No failures would prove nothing if the reader had never run.
    EXPECT_GT(versuche.load(), 0);
    EXPECT_EQ(fehlschlaege.load(), 0);
    EXPECT_EQ(baum.aktuellesZiel(), QStringLiteral("versions/41.0.0"));
    EXPECT_TRUE(QFile::exists(baum.programm())); // the first version is kept
}

TEST(Bereitstellung, AktuelleVersionWirdNieErsetzt) {
    QTemporaryDir tmp;
    Installationsbaum baum(tmp.path());
    VerzeichnisInstallation inst(baum.programm(), true);
    const auto vorher = baum.alles();
    {
        auto b = bereite(inst);
        Bytes programm("neu");
        ASSERT_TRUE(
            b->schreibe(QStringLiteral("bin/vokami"), programm, 100, 0755).fehler.isEmpty());
        // schalteUm returns its error as text, and an empty string means success. The refusal
        // comes at the switch, after the file was staged, so the staged files still have to go
        // with b.
        EXPECT_EQ(b->schalteUm(QStringLiteral("1.0.0")),
                  QStringLiteral("Version 1.0.0 ist die aktuelle"));
    }
    EXPECT_EQ(baum.alles(), vorher);
}

// A full disk while unpacking is a failure of that file, never a short file taken as whole;
// the staging folder goes and the installed version is as it was.
TEST(Bereitstellung, VollePlatteIstEinFehler) {
    QTemporaryDir tmp;
    // Placed between tmp and baum so that the file system is there before the tree is built and is
    // taken down before tmp deletes its folder.
    KleinesDateisystem platte(tmp.path() + QStringLiteral("/home"), 256);
    if (!platte.laeuft()) GTEST_SKIP() << platte.fehler().toStdString();
    Installationsbaum baum(tmp.path());
    VerzeichnisInstallation inst(baum.programm(), true);
    const auto vorher = baum.alles();
    {
        auto b = bereite(inst);
        // bereite only records a failure, and a null pointer would crash at the write below.
        ASSERT_TRUE(b);
        // The 512 KiB of this entry stay below the limit of 1 MiB, so it can only be the full disk
        // that ends the write, and the error has to carry the system's text for ENOSPC.
        Bytes gross(QByteArray(512 * 1024, 'p'));
        const auto g = b->schreibe(QStringLiteral("bin/vokami"), gross, 1024 * 1024, 0755);
        EXPECT_TRUE(g.fehler.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << g.fehler.toStdString();
    }
    EXPECT_EQ(baum.alles(), vorher);
}

namespace {

void legeVersionAn(const Installationsbaum& baum, const QString& name) {
    const QString bin =
        baum.wurzel() + QStringLiteral("/versions/") + name + QStringLiteral("/bin");
    QDir().mkpath(bin);
    QFile f(bin + QStringLiteral("/vokami"));
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n");
}

// QFile::link does not replace an existing name, so the old link goes first. The target is
// relative to the folder the link lies in.
void zeigeAuf(const Installationsbaum& baum, const QString& version) {
    const QString aktuell = baum.wurzel() + QStringLiteral("/current");
    QFile::remove(aktuell);
    QFile::link(QStringLiteral("versions/") + version, aktuell);
}

// Hidden entries are included because staging folders start with a dot; without that flag the
// checks that they are gone would always pass.
QStringList versionen(const Installationsbaum& baum) {
    return QDir(baum.wurzel() + QStringLiteral("/versions"))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                   QDir::Name);
}

} // namespace

// The clean-up at start keeps the current, the previous and the running version and what
// is newer than the current one (a version put back by hand); it removes older versions
// and what interrupted updates left, and nothing outside the tree or through a link.
TEST(Installation, AufraeumenBehaeltAktuelleUndVorige) {
    struct Fall {
        const char* name;
        const char* aktuell;
        const char* laufend;
        QStringList bleiben;
        QStringList weg;
    };
    // Version 1.0.0 comes with the Installationsbaum, the others are added in the loop. Versions
    // must be compared by number: 1.10.0 is newer than 1.2.0 and stays, with 1.1.0 as the previous
    // one. Compared as text, 1.10.0 would fall between the two, be taken for the previous one, and
    // 1.1.0 would be lost.
    const Fall faelle[] = {
        {"nach zwei Updates", "1.2.0", "1.2.0", {"1.1.0", "1.2.0", "1.10.0"}, {"0.9.0", "1.0.0"}},
        {"das laufende Programm bleibt", "1.2.0", "1.0.0", {"1.0.0", "1.1.0", "1.2.0"}, {"0.9.0"}},
        {"nur eine ältere", "1.0.0", "1.0.0", {"0.9.0", "1.0.0", "1.1.0"}, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir tmp;
        Installationsbaum baum(tmp.path());
        for (const char* v : {"0.9.0", "1.1.0", "1.2.0", "1.10.0"})
            legeVersionAn(baum, QString::fromLatin1(v));
        zeigeAuf(baum, QString::fromLatin1(f.aktuell));
        const QString versionenOrdner = baum.wurzel() + QStringLiteral("/versions");
        // Leftovers of interrupted updates.
        QDir().mkpath(versionenOrdner + QStringLiteral("/.staging-Ab12Cd/bin"));
        QFile::link(QStringLiteral("versions/1.1.0"),
                    baum.wurzel() + QStringLiteral("/.current-x1"));
        // Not ours to remove: a link that looks like an old version, pointing outside; a
        // folder of another name; a file.
        QFile::link(baum.aussen(), versionenOrdner + QStringLiteral("/0.1.0"));
        QDir().mkpath(versionenOrdner + QStringLiteral("/eigenes"));
        QFile notiz(versionenOrdner + QStringLiteral("/notiz.txt"));
        notiz.open(QIODevice::WriteOnly);
        notiz.close();
        // Taken so that a clean-up that followed the 0.1.0 link and deleted its content would
        // show.
        const auto aussenVorher = Installationsbaum::schnappschuss(baum.aussen());

        // The running version is given by the program path alone, so it can differ from the one
        // "current" points to, as in the second case.
        VerzeichnisInstallation inst(versionenOrdner + QLatin1Char('/') +
                                         QString::fromLatin1(f.laufend) +
                                         QStringLiteral("/bin/vokami"),
                                     true);
        // A staging folder this run is writing into right now stays.
        auto laufendesUpdate = bereite(inst);
        ASSERT_TRUE(laufendesUpdate);
        // aufraeumen() only returns the job; the second pair of parentheses runs it. The report
        // lists removed entries relative to the root, such as "versions/0.9.0".
        const Aufraeumen a = inst.aufraeumen()();
        EXPECT_TRUE(a.fehler.isEmpty()) << a.fehler.join('\n').toStdString();

        const QStringList da = versionen(baum);
        for (const QString& v : f.bleiben)
            EXPECT_TRUE(da.contains(v)) << v.toStdString();
        for (const QString& v : f.weg) {
            EXPECT_FALSE(da.contains(v)) << v.toStdString();
            EXPECT_TRUE(a.entfernt.contains(QStringLiteral("versions/") + v)) << v.toStdString();
        }
        EXPECT_FALSE(da.contains(QStringLiteral(".staging-Ab12Cd")));
        EXPECT_TRUE(a.entfernt.contains(QStringLiteral(".current-x1")));
        EXPECT_FALSE(QFileInfo::exists(baum.wurzel() + QStringLiteral("/.current-x1")));
        for (const char* bleibt : {"0.1.0", "eigenes", "notiz.txt"})
            EXPECT_TRUE(da.contains(QString::fromLatin1(bleibt))) << bleibt;
        EXPECT_EQ(baum.aktuellesZiel(), QStringLiteral("versions/") + f.aktuell);
        EXPECT_EQ(Installationsbaum::schnappschuss(baum.aussen()), aussenVorher);
        // Dropping the update removes its own staging folder, so from here on none may be left.
        laufendesUpdate.reset();
        EXPECT_EQ(versionen(baum).filter(QStringLiteral(".staging-")), QStringList());
    }
}

TEST(Installation, AusGruende) {
    QTemporaryDir tmp;
    Installationsbaum baum(tmp.path());
    // No reason means that updates are possible. This has to hold for root as well, because the
    // second argument lifts the refusal that the check below expects without it.
    EXPECT_EQ(VerzeichnisInstallation(baum.programm(), true).ausGrund(), std::nullopt);
    if (::geteuid() == 0) {
        EXPECT_EQ(VerzeichnisInstallation(baum.programm()).ausGrund(), UpdateAus::root);
    }
    struct Fall {
        const char* name;
        QString programm;
        UpdateAus grund;
    };
    // The first path has no version folder, the second has one whose parent is not called
    // versions, and the third has the right form but is not absolute.
    const Fall faelle[] = {
        {"Bauordner", QStringLiteral("/src/build/Sources/Vokami/vokami"),
         UpdateAus::keineInstallation},
        {"ohne versions", tmp.path() + QStringLiteral("/x/1.0.0/bin/vokami"),
         UpdateAus::keineInstallation},
        {"relativ", QStringLiteral("versions/1.0.0/bin/vokami"), UpdateAus::keineInstallation},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(VerzeichnisInstallation(f.programm, true).ausGrund(), f.grund);
    }
    // Writable by the group: another user could swap the program.
    const QByteArray versionen = QFile::encodeName(baum.wurzel() + QStringLiteral("/versions"));
    ::chmod(versionen.constData(), 0775);
    // The mode is set back right after, so the last case has only the wrong kind of "current"
    // against it.
    EXPECT_EQ(VerzeichnisInstallation(baum.programm(), true).ausGrund(), UpdateAus::rechte);
    ::chmod(versionen.constData(), 0755);
    // "current" must be a symlink.
    QFile::remove(baum.wurzel() + QStringLiteral("/current"));
    QDir().mkdir(baum.wurzel() + QStringLiteral("/current"));
    EXPECT_EQ(VerzeichnisInstallation(baum.programm(), true).ausGrund(),
              UpdateAus::keineInstallation);
}

} // namespace
