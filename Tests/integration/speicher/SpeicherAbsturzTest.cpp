#include "VokamiCore/Einstellungen/Speicher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

// A writer killed at random moments never leaves a half-written file: each read
// finds a complete suite whose counter is the last value known to be on disk or the one
// in flight.
TEST(SpeicherAbsturz, DateiIstImmerAltOderNeu) {
    for (int runde = 0; runde < 15; ++runde) {
        SCOPED_TRACE(runde);
        const QString suite = "absturz-" + QUuid::createUuid().toString(QUuid::Id128);
        QProcess p;
        p.start(SPEICHER_SCHREIBER, {suite, QStringLiteral("bestaetigt")});
        ASSERT_TRUE(p.waitForStarted());
        // Let it commit a few times, then kill it somewhere inside a write.
        QByteArray gelesen;
        while (gelesen.count('\n') < 3 && p.waitForReadyRead(5000))
            gelesen += p.readAll();
        QThread::usleep(QRandomGenerator::global()->bounded(3000));
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished();
        gelesen += p.readAll();
        const QList<QByteArray> zeilen = gelesen.trimmed().split('\n');
        const qint64 letzter = zeilen.last().toLongLong();

        const QString pfad = Speicher::oeffne(suite)->dateipfad();
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonParseError fehler{};
        QJsonDocument::fromJson(f.readAll(), &fehler);
        ASSERT_EQ(fehler.error, QJsonParseError::NoError);
        const auto zaehler = Speicher::oeffne(suite)->ganzzahlObjekt("zaehler");
        ASSERT_TRUE(zaehler);
        EXPECT_GE(*zaehler, letzter);
        EXPECT_LE(*zaehler, letzter + 1);
    }
}

// A kill loop over one suite while changes come faster than the disk takes them: every
// kill leaves a complete file that holds no value that was never set, and whatever copies
// the kills leave, the next opening removes.
TEST(SpeicherAbsturz, KeineKopieNachNeustart) {
    const QString suite = "schleife-" + QUuid::createUuid().toString(QUuid::Id128);
    const QString pfad = Speicher::oeffne(suite)->dateipfad();
    const QFileInfo datei(pfad);
    const auto kopien = [&] {
        return QDir(datei.absolutePath())
            .entryList({datei.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    };
    for (int runde = 0; runde < 40; ++runde) {
        SCOPED_TRACE(runde);
        QProcess p;
        p.start(SPEICHER_SCHREIBER, {suite});
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(p.waitForReadyRead(5000));
        // The first round kills only once a first write is on disk.
        for (int i = 0; i < 500 && !QFile::exists(pfad); ++i)
            QThread::msleep(10);
        QThread::usleep(QRandomGenerator::global()->bounded(3000));
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished();
        const QList<QByteArray> zeilen = p.readAll().trimmed().split('\n');
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonParseError fehler{};
        QJsonDocument::fromJson(f.readAll(), &fehler);
        EXPECT_EQ(fehler.error, QJsonParseError::NoError);
        const auto zaehler = Speicher::oeffne(suite)->ganzzahlObjekt("zaehler");
        ASSERT_TRUE(zaehler.has_value());
        // A counter is printed once set; the one after it may already be set, not printed.
        EXPECT_LE(*zaehler, zeilen.last().toLongLong() + 1);
        EXPECT_TRUE(kopien().isEmpty()) << kopien().join(' ').toStdString();
    }
}

// Ending normally while changes pour in: the last change is on disk when the process is
// gone.
TEST(SpeicherAbsturz, BeendenSchreibtDieLetzteAenderung) {
    for (int runde = 0; runde < 5; ++runde) {
        SCOPED_TRACE(runde);
        const QString suite = "ende-" + QUuid::createUuid().toString(QUuid::Id128);
        QProcess p;
        p.start(SPEICHER_SCHREIBER, {suite});
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(p.waitForReadyRead(5000));
        QThread::usleep(QRandomGenerator::global()->bounded(3000));
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(20000));
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p.exitCode(), 0);
        const QByteArray letzte = p.readAll().trimmed().split('\n').last();
        ASSERT_TRUE(letzte.startsWith("ende ")) << letzte.toStdString();
        EXPECT_EQ(Speicher::oeffne(suite)->ganzzahlObjekt("zaehler"), letzte.mid(5).toLongLong());
    }
}
