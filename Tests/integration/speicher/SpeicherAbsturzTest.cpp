#include "VokamiCore/Einstellungen/Speicher.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

// A writer killed at random moments never leaves a half-written file: each read
// finds a complete suite whose counter is the last or the next value written.
TEST(SpeicherAbsturz, DateiIstImmerAltOderNeu) {
    for (int runde = 0; runde < 15; ++runde) {
        SCOPED_TRACE(runde);
        const QString suite = "absturz-" + QUuid::createUuid().toString(QUuid::Id128);
        QProcess p;
        p.start(SPEICHER_SCHREIBER, {suite});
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
