#include "VokamiCore/Einstellungen/Speicher.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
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
        while (gelesen.count('\n') < 3 && p.waitForReadyRead(60000))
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
// the kills leave, the next opening removes. The file is read as it lies on disk, not
// through a store of this process.
TEST(SpeicherAbsturz, KeineKopieNachNeustart) {
    const QString suite = "schleife-" + QUuid::createUuid().toString(QUuid::Id128);
    const QString pfad = Speicher::oeffne(suite)->dateipfad();
    const QFileInfo datei(pfad);
    const auto kopien = [&] {
        return QDir(datei.absolutePath())
            .entryList({datei.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    };
    const QString ballast(20000, QChar(u'x'));
    qint64 vorher = 0;
    for (int runde = 0; runde < 40; ++runde) {
        SCOPED_TRACE(runde);
        QProcess p;
        p.start(SPEICHER_SCHREIBER, {suite});
        ASSERT_TRUE(p.waitForStarted(60000));
        ASSERT_TRUE(p.waitForReadyRead(60000));
        // The first round kills only once a first write is on disk.
        QDeadlineTimer frist(60000);
        while (!QFile::exists(pfad) && !frist.hasExpired())
            QThread::msleep(10);
        QThread::usleep(QRandomGenerator::global()->bounded(3000));
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QList<QByteArray> zeilen = p.readAll().trimmed().split('\n');
        const qint64 gedruckt = zeilen.last().toLongLong();

        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonParseError fehler{};
        const QJsonObject o = QJsonDocument::fromJson(f.readAll(), &fehler).object();
        ASSERT_EQ(fehler.error, QJsonParseError::NoError);
        bool zahl = false;
        const qint64 zaehler = o.value(QStringLiteral("zaehler"))
                                   .toObject()
                                   .value(QStringLiteral("i"))
                                   .toString()
                                   .toLongLong(&zahl);
        ASSERT_TRUE(zahl) << QJsonDocument(o).toJson().left(200).toStdString();
        // Counter and ballast are set in one change: a snapshot never holds one without
        // the other.
        EXPECT_EQ(o.value(QStringLiteral("ballast")).toObject().value(QStringLiteral("s")),
                  ballast + QString::number(zaehler));
        // A counter is printed once set; the one after it may already be set, not printed.
        EXPECT_LE(zaehler, gedruckt + 1);
        // Each start counts on from what is stored: the file never goes back.
        EXPECT_GE(zaehler, vorher);
        vorher = zaehler;

        Speicher::oeffne(suite); // the next opening, as a restart does it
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
        ASSERT_TRUE(p.waitForReadyRead(60000));
        QThread::usleep(QRandomGenerator::global()->bounded(3000));
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p.exitCode(), 0);
        const QByteArray letzte = p.readAll().trimmed().split('\n').last();
        ASSERT_TRUE(letzte.startsWith("ende ")) << letzte.toStdString();
        EXPECT_EQ(Speicher::oeffne(suite)->ganzzahlObjekt("zaehler"), letzte.mid(5).toLongLong());
    }
}
