// A full disk under the settings and the log: the old file stays whole, the change stays
// in memory, the log and the store say why, and once there is space again the next change
// writes everything. Needs the right to mount a tmpfs (root); skipped without it.
#include "Fakes/FakeLautstaerke.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/KleinesDateisystem.h"
#include "Hilfen/TestUmgebung.h"
#include "Hilfen/Warten.h"
#include "Vokami/Fenster/Autostart.h"
#include "VokamiCore/Audio/Stummschalter.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Pfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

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
    // The three failed writes, and any try the writer made on its own meanwhile.
    const QString log = plattenLogAb(ab);
    const QRegularExpressionMatch fehlversuche =
        QRegularExpression(
            QStringLiteral("Einstellungen wieder gespeichert, nach ([0-9]+) fehlgeschlagenen"))
            .match(log);
    ASSERT_TRUE(fehlversuche.hasMatch()) << log.toStdString();
    EXPECT_GE(fehlversuche.captured(1).toInt(), 3) << log.toStdString();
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

// Space again, and no change follows: the writer tries again on its own, so a dictation
// made while the disk was full reaches the file without waiting for the next change.
TEST(VollePlatte, PlatzWiederDaSchreibtOhneNeueAenderung) {
    KleinesDateisystem platte(Pfade::konfiguration());
    if (!platte.laeuft()) GTEST_SKIP() << platte.fehler().toStdString();
    auto s = Speicher::oeffne(QStringLiteral("nachholen"));
    const QString pfad = s->dateipfad();
    s->setzeText(QStringLiteral("name"), QStringLiteral("vorher"));
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    ASSERT_TRUE(platte.fuelle());
    s->setzeText(QStringLiteral("verlauf"), QStringLiteral("Diktat auf voller Platte"));
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    ASSERT_TRUE(s->schreibfehler().has_value());

    platte.leere();
    const auto verlauf = [&] {
        return QJsonDocument::fromJson(lies(pfad))
            .object()
            .value(QStringLiteral("verlauf"))
            .toObject()
            .value(QStringLiteral("s"))
            .toString();
    };
    EXPECT_TRUE(
        warteBis([&] { return verlauf() == QStringLiteral("Diktat auf voller Platte"); }, 60000));
    EXPECT_TRUE(warteBis([&] { return !s->schreibfehler().has_value(); }, 60000));
}

// The autostart entry on a full disk: the failure is returned and logged as one, and the
// entry that was there stays whole (no empty file that starts nothing at login).
TEST(VollePlatte, AutostartBehaeltDenAltenEintrag) {
    const QString ordner = TestUmgebung::wurzel() + QStringLiteral("/autostartplatte");
    KleinesDateisystem platte(ordner, 16);
    if (!platte.laeuft()) GTEST_SKIP() << platte.fehler().toStdString();
    const QString eintrag = ordner + QStringLiteral("/autostart/com.orvane.vokami.desktop");
    ASSERT_TRUE(Autostart::aktiviere(QStringLiteral("/opt/alt/vokami"), eintrag));
    const QByteArray alt = lies(eintrag);
    ASSERT_TRUE(alt.contains("/opt/alt/vokami"));

    ASSERT_TRUE(platte.fuelle());
    const qint64 ab = plattenLoggroesse();
    EXPECT_FALSE(Autostart::aktiviere(QStringLiteral("/opt/neu/vokami"), eintrag));
    EXPECT_EQ(lies(eintrag), alt);
    const QString neu = plattenLogAb(ab);
    EXPECT_TRUE(neu.contains(QStringLiteral("FEHLER: Autostart konnte nicht geschrieben werden: ")))
        << neu.toStdString();
    EXPECT_TRUE(neu.contains(platzFehlt)) << neu.toStdString();
    EXPECT_FALSE(neu.contains(QStringLiteral("Autostart aktiviert"))) << neu.toStdString();
    EXPECT_EQ(QDir(QFileInfo(eintrag).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("com.orvane.vokami.desktop")})
        << "no copy left behind";
}

// The lowered-volume state on a full disk: a lowering whose state cannot be saved is not
// made (after a crash nothing could undo it), the state file of an earlier run stays whole
// for the next start, and once there is space the lowering works and is saved.
TEST(VollePlatte, LautstaerkeZustandBleibtGanzUndOhneIhnKeinAbsenken) {
    const QString ordner = TestUmgebung::wurzel() + QStringLiteral("/stummplatte");
    KleinesDateisystem platte(ordner, 16);
    if (!platte.laeuft()) GTEST_SKIP() << platte.fehler().toStdString();
    const QString datei = ordner + QStringLiteral("/stummschalter.json");
    // Left by a run that crashed while another device was lowered; that device is away now.
    const QByteArray frueher = R"({"geraet":"weg","kanaele":[0.8],"gesetzt":[0.2]})";
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(frueher), frueher.size());
    }
    auto fake = std::make_unique<FakeLautstaerke>();
    FakeLautstaerke* ausgabe = fake.get();
    ausgabe->fuege({QStringLiteral("a"), {0.8, 0.8}, false});
    ausgabe->standard = QStringLiteral("a");
    Stummschalter schalter(std::move(fake), datei);
    schalter.raeumeAuf();
    ASSERT_EQ(lies(datei), frueher) << "kept: its device may come back";

    ASSERT_TRUE(platte.fuelle());
    const qint64 ab = plattenLoggroesse();
    schalter.absenken(20);
    EXPECT_FALSE(schalter.istAbgesenkt());
    EXPECT_TRUE(ausgabe->schreibvorgaenge.empty()) << "the output is left as it is";
    EXPECT_EQ(lies(datei), frueher);
    EXPECT_TRUE(plattenLogAb(ab).contains(QStringLiteral("FEHLER: Lautstärke-Zustand nicht "
                                                         "gespeichert (schreiben: ") +
                                          platzFehlt))
        << plattenLogAb(ab).toStdString();

    platte.leere();
    schalter.absenken(20);
    EXPECT_TRUE(schalter.istAbgesenkt());
    EXPECT_EQ(ausgabe->geraete.value(QStringLiteral("a")).kanaele, (std::vector<double>{0.2, 0.2}));
    const QJsonObject zustand = QJsonDocument::fromJson(lies(datei)).object();
    EXPECT_EQ(zustand.value(QStringLiteral("geraet")).toString(), QStringLiteral("a"));
    schalter.wiederherstellen();
    EXPECT_EQ(ausgabe->geraete.value(QStringLiteral("a")).kanaele, (std::vector<double>{0.8, 0.8}));
}
