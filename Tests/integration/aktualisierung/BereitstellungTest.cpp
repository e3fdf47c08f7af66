#include "Plattform/Aktualisierung/VerzeichnisBereitstellung.h"
#include "Plattform/Aktualisierung/VerzeichnisInstallation.h"

#include "Installationsbaum.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class Bytes final : public Eintragsleser {
public:
    explicit Bytes(QByteArray d)
        : daten(std::move(d)) {}
    qint64 lies(char* puffer, qint64 max) override {
        const qint64 n = std::min<qint64>(max, daten.size() - pos);
        std::memcpy(puffer, daten.constData() + pos, static_cast<size_t>(n));
        pos += n;
        return n;
    }
    QByteArray daten;
    qint64 pos = 0;
};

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
        const auto g = b->schreibe(QStringLiteral("bin/vokami"), inhalt, 6, 0755);
        EXPECT_TRUE(g.fehler.isEmpty());
        EXPECT_EQ(g.bytes, 6); // stops at the limit
        EXPECT_EQ(g.sha256, QCryptographicHash::hash("012345", QCryptographicHash::Sha256));
        Bytes nochmal("x");
        EXPECT_FALSE(b->schreibe(QStringLiteral("bin/vokami"), nochmal, 10, 0644).fehler.isEmpty())
            << "never over an existing name";
        for (const char* pfad : {"../x", "a/../../x", "/abs", "a//b", "./a"}) {
            SCOPED_TRACE(pfad);
            Bytes x("x");
            EXPECT_FALSE(b->schreibe(QString::fromLatin1(pfad), x, 10, 0644).fehler.isEmpty());
        }
    }
    // Dropped before the switch: the staging folder is gone, nothing else changed.
    EXPECT_EQ(baum.alles(), vorher);
}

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
            if (::stat(ziel.constData(), &st) != 0) ++fehlschlaege;
            ++versuche;
        }
    });
    for (int i = 2; i < 42; ++i) {
        auto b = bereite(inst);
        Bytes programm("#!/bin/sh\n");
        ASSERT_TRUE(
            b->schreibe(QStringLiteral("bin/vokami"), programm, 100, 0755).fehler.isEmpty());
        ASSERT_EQ(b->schalteUm(QStringLiteral("%1.0.0").arg(i)), QString());
    }
    fertig = true;
    leser.join();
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
        EXPECT_EQ(b->schalteUm(QStringLiteral("1.0.0")),
                  QStringLiteral("Version 1.0.0 ist die aktuelle"));
    }
    EXPECT_EQ(baum.alles(), vorher);
}

TEST(Installation, AusGruende) {
    QTemporaryDir tmp;
    Installationsbaum baum(tmp.path());
    EXPECT_EQ(VerzeichnisInstallation(baum.programm(), true).ausGrund(), std::nullopt);
    if (::geteuid() == 0) {
        EXPECT_EQ(VerzeichnisInstallation(baum.programm()).ausGrund(), UpdateAus::root);
    }
    struct Fall {
        const char* name;
        QString programm;
        UpdateAus grund;
    };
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
    EXPECT_EQ(VerzeichnisInstallation(baum.programm(), true).ausGrund(), UpdateAus::rechte);
    ::chmod(versionen.constData(), 0755);
    // "current" must be a symlink.
    QFile::remove(baum.wurzel() + QStringLiteral("/current"));
    QDir().mkdir(baum.wurzel() + QStringLiteral("/current"));
    EXPECT_EQ(VerzeichnisInstallation(baum.programm(), true).ausGrund(),
              UpdateAus::keineInstallation);
}

} // namespace
