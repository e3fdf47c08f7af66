// A full disk under the settings and the log: the old file stays whole, the change stays
// in memory, the log and the store say why, and once there is space again the next change
// writes everything. Needs the right to mount a tmpfs (root); skipped without it.
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/KleinesDateisystem.h"
#include "Hilfen/TestUmgebung.h"
#include "Hilfen/Warten.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Pfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 plattenLoggroesse() {
    return QFileInfo(geschriebenesLog()).size();
}

QString plattenLogAb(qint64 ab) {
    return QString::fromUtf8(lies(geschriebenesLog()).mid(ab));
}

const QString platzFehlt = QString::fromLocal8Bit(std::strerror(ENOSPC));

} // namespace

TEST(VollePlatte, EinstellungenBleibenGanzUndDieNaechsteAenderungSchreibtAlles) {
    KleinesDateisystem platte(Pfade::konfiguration());
    if (!platte.laeuft()) GTEST_SKIP() << platte.fehler().toStdString();
    auto s = Speicher::oeffne(QStringLiteral("voll"));
    const QString pfad = s->dateipfad();
    s->setzeText(QStringLiteral("name"), QStringLiteral("vorher"));
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    const QByteArray vorher = lies(pfad);
    ASSERT_FALSE(vorher.isEmpty());

    QObject empfaenger; // on this thread: the report arrives queued, as in a window
    int meldungen = 0;
    QObject::connect(&SpeicherSchreiber::instanz(), &SpeicherSchreiber::fehlerGeaendert,
                     &empfaenger, [&](const QString& p) { meldungen += p == pfad; });

    ASSERT_TRUE(platte.fuelle());
    const qint64 ab = plattenLoggroesse();
    // Each change waits for its write, so none are taken together: three failed writes.
    s->setzeText(QStringLiteral("name"), QStringLiteral("während"));
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    s->setzeText(QStringLiteral("verlauf"), QString(20000, QChar(u'v')));
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    s->setzeGanzzahl(QStringLiteral("zaehler"), 1);
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));

    EXPECT_EQ(lies(pfad), vorher) << "the old file stays whole";
    EXPECT_EQ(s->text(QStringLiteral("name")), QStringLiteral("während")) << "kept in memory";
    ASSERT_TRUE(s->schreibfehler().has_value());
    EXPECT_TRUE(s->schreibfehler()->contains(platzFehlt)) << s->schreibfehler()->toStdString();
    const QString neu = plattenLogAb(ab);
    EXPECT_EQ(neu.count(QStringLiteral("FEHLER: Einstellungen nicht gespeichert")), 1)
        << "one line for one reason, however many writes fail\n"
        << neu.toStdString();
    EXPECT_TRUE(neu.contains(platzFehlt)) << neu.toStdString();
    EXPECT_TRUE(warteBis([&] { return meldungen == 1; }));
    EXPECT_EQ(
        QDir(QFileInfo(pfad).path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{QStringLiteral(".fueller"), QStringLiteral("voll.json")}))
        << "no copy left behind";

    platte.leere();
    s->setzeGanzzahl(QStringLiteral("zaehler"), 2);
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    EXPECT_FALSE(s->schreibfehler().has_value());
    const QJsonObject datei = QJsonDocument::fromJson(lies(pfad)).object();
    EXPECT_EQ(datei.value(QStringLiteral("name")).toObject().value(QStringLiteral("s")),
              QStringLiteral("während"));
    EXPECT_EQ(datei.value(QStringLiteral("verlauf")).toObject().value(QStringLiteral("s")),
              QString(20000, QChar(u'v')));
    EXPECT_EQ(datei.value(QStringLiteral("zaehler")).toObject().value(QStringLiteral("i")),
              QStringLiteral("2"));
    EXPECT_TRUE(plattenLogAb(ab).contains(QStringLiteral("Einstellungen wieder gespeichert, nach 3 "
                                                         "fehlgeschlagenen Schreibversuch(en)")))
        << plattenLogAb(ab).toStdString();
    EXPECT_TRUE(warteBis([&] { return meldungen == 2; }));
}

// A line that does not fit is taken back whole; the first line that fits again says how
// many were lost and why.
TEST(VollePlatte, LogZeilenBleibenGanz) {
    const QString ordner = TestUmgebung::wurzel() + QStringLiteral("/logplatte");
    KleinesDateisystem platte(ordner, 16);
    if (!platte.laeuft()) GTEST_SKIP() << platte.fehler().toStdString();
    DateiLog logbuch(ordner + QStringLiteral("/test.log"));
    ASSERT_TRUE(logbuch.schreibe(QStringLiteral("erste Zeile")));
    ASSERT_TRUE(logbuch.warte(30000));
    ASSERT_TRUE(platte.fuelle());
    // The log's last page still has room: short lines fit until it is used up, and the
    // line that crosses into a new page is cut by the file system.
    QByteArray vorher = lies(logbuch.pfad());
    int versuche = 0;
    for (; versuche < 20; ++versuche) {
        ASSERT_TRUE(logbuch.schreibe(QString(700, QChar(u'x'))));
        ASSERT_TRUE(logbuch.warte(30000));
        if (logbuch.verloreneZeilen() > 0) break;
        vorher = lies(logbuch.pfad());
    }
    ASSERT_LT(versuche, 20);
    EXPECT_EQ(lies(logbuch.pfad()), vorher) << "no half line";
    EXPECT_EQ(logbuch.verloreneZeilen(), 1);

    platte.leere();
    ASSERT_TRUE(logbuch.schreibe(QStringLiteral("danach")));
    ASSERT_TRUE(logbuch.warte(30000));
    EXPECT_EQ(logbuch.verloreneZeilen(), 0);
    const QList<QByteArray> zeilen = lies(logbuch.pfad()).mid(vorher.size()).split('\n');
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_TRUE(zeilen[0].endsWith(
        (QStringLiteral(" FEHLER: 1 Logzeile(n) nicht geschrieben (schreiben: ") + platzFehlt +
         QLatin1Char(')'))
            .toUtf8()))
        << zeilen[0].toStdString();
    EXPECT_TRUE(zeilen[1].endsWith(" danach"));
    EXPECT_TRUE(zeilen[2].isEmpty());
}
