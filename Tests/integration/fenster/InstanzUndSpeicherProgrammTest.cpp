// The real program and what it keeps on disk: one instance per user even for a start in
// another network namespace, a settings file the user made read-only left as it is, with
// the reason where the user looks (the status panel) and in the log, and a settings folder
// another user made refused.
#include "EchtesProgramm.h"
#include "Hilfen/FremderLauscher.h"
#include "Hilfen/Warnfarbe.h"
#include "Hilfen/Warten.h"
#include "Hilfen/X11Test.h"
#include "Vokami/Panels/StatusPanelMaler.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace {

class InstanzUndSpeicher : public EchtesProgramm {};

QByteArray instanzGelesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t instanzModus(const QString& pfad) {
    struct stat st {};
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The folder and each entry in it: name, owner, mode, size and time of the last change.
QStringList abbild(const QString& ordner) {
    QStringList a;
    QStringList namen = QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    namen.prepend(QStringLiteral("."));
    for (const QString& n : namen) {
        struct stat st {};
        if (::lstat(QFile::encodeName(ordner + QLatin1Char('/') + n).constData(), &st) == 0)
            a << QStringLiteral("%1 %2 %3 %4 %5.%6")
                     .arg(n)
                     .arg(st.st_uid)
                     .arg(st.st_mode, 0, 8)
                     .arg(st.st_size)
                     .arg(st.st_mtim.tv_sec)
                     .arg(st.st_mtim.tv_nsec);
    }
    return a;
}

} // namespace

// Abstract sockets are private to a network namespace: a second start under `unshare -n`
// must still find the running instance (the lock file) and end with 1.
TEST_F(InstanzUndSpeicher, ZweiterStartInEinemAnderenNetzwerkNamensraum) {
    starte();
    if (HasFatalFailure()) return;
    const VokamiProzess::Ausgang zweiter =
        vokami.starteNochmal({}, {QStringLiteral("unshare"), QStringLiteral("-n")});
    EXPECT_EQ(zweiter.code, 1) << zweiter.fehlerausgabe.toStdString();
    EXPECT_TRUE(zweiter.fehlerausgabe.contains(QStringLiteral("Vokami läuft bereits")))
        << zweiter.fehlerausgabe.toStdString();
    EXPECT_EQ(logText().count(QStringLiteral("▶︎ Vokami gestartet")), 1) << "one instance";
    beendeSauber();
}

// A settings file made read-only (0400) is read, never replaced: a change in the status
// panel stays in memory, the file keeps its content and mode through the quit, and the
// panel and the log say why.
TEST_F(InstanzUndSpeicher, SchreibgeschuetzteEinstellungenBleibenUnveraendert) {
    ASSERT_TRUE(SpeicherSchreiber::instanz().warteAuf(vorlage->dateipfad(), 30000));
    // Written whole beforehand: the start's own first-run mark would write it otherwise.
    QJsonObject werte = QJsonDocument::fromJson(instanzGelesen(vorlage->dateipfad())).object();
    werte.insert(QStringLiteral("setupErledigt"), QJsonObject{{QStringLiteral("b"), true}});
    ASSERT_TRUE(vokami.schreibeEinstellungen(werte));
    const QString datei = vokami.pfad(QStringLiteral("config/vokami/vokami.json"));
    ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), 0400), 0);
    const QByteArray vorher = instanzGelesen(datei);
    ASSERT_FALSE(vorher.isEmpty());
    ASSERT_TRUE(vokami.starte(pulse.umgebung(), x.display())) << logText().toStdString();
    ASSERT_NE(trayIcon().id, 0u) << logText().toStdString();
    EXPECT_TRUE(warteBis(
        [&] {
            return logText().contains(QStringLiteral("FEHLER: Einstellungsdatei ist "
                                                     "schreibgeschützt: ") +
                                      datei);
        },
        frist))
        << logText().toStdString();

    Fenster panel = oeffneStatusPanel();
    ASSERT_NE(panel.id, 0u);
    // The panel as the program lays it out with the warning line on top.
    StatusPanelBild b;
    b.zuletzt = VerlaufStore(vorlage).eintraege().mid(0, 2);
    b.werte = StatistikSpeicher(vorlage, StatistikSpeicher::Rolle::anzeige).werte();
    b.schreibfehler = QStringLiteral("schreibgeschützt");
    const StatusPanelLayout l = StatusPanelMaler::layout(b);
    ASSERT_FALSE(l.hinweise.isEmpty());
    const QRect hinweis = l.hinweise.front().toAlignedRect().translated(panel.geometrie.topLeft());
    EXPECT_TRUE(warteBis([&] { return amberPunkte(hinweis) > 20; }, frist));

    // A change: taken, shown, and not written.
    const QImage schalter = bild(panel, l.ziel(StatusPanelZiel::fast).toAlignedRect());
    klicke(panel, l.ziel(StatusPanelZiel::fast).center());
    EXPECT_TRUE(
        warteAufAnderesBild(panel, l.ziel(StatusPanelZiel::fast).toAlignedRect(), schalter, frist))
        << "the switch shows the change";
    beendeSauber();
    EXPECT_EQ(instanzGelesen(datei), vorher);
    EXPECT_EQ(instanzModus(datei), mode_t(0400));
}

// Another user made the settings folder first (theirs, 0777, in a config folder anyone may
// write) and listens on its socket file, or left a dead one there. The program does not
// take their listener for a running Vokami and does not use their folder: it ends, and
// standard error and the log (a folder of its own) say which folder and whose it is.
// Their listener is never connected to and nothing in the folder changes.
TEST_F(InstanzUndSpeicher, FremderEinstellungsordnerWirdAbgelehnt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const QString config = vokami.pfad(QStringLiteral("config"));
    const QString ordner = config + QStringLiteral("/vokami");
    // The folders above let that user pass; the config folder lets anyone write.
    const QString temp = QDir::tempPath() + QLatin1Char('/');
    for (QString d = xdg.path(); d.startsWith(temp); d = QFileInfo(d).path())
        ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0711), 0);
    ASSERT_TRUE(QDir().mkpath(config));
    ASSERT_EQ(::chmod(QFile::encodeName(config).constData(), 0777), 0);
    // Nothing is written into the folder before the start: the first run is the program's.
    vokami.mitErstlauf();
    vokami.warteAufStream = false;
    vokami.startZeile = QStringLiteral("FEHLER: Einstellungsordner nicht vertrauenswürdig");

    for (const bool lauschen : {true, false}) {
        SCOPED_TRACE(lauschen ? "listener" : "dead socket file");
        FremderLauscher fremder(ordner, ordner + QStringLiteral("/vokami.ruf"), lauschen);
        ASSERT_TRUE(fremder.bereit());
        const QStringList vorher = abbild(ordner);
        const qsizetype logAnfang = logText().size();

        ASSERT_TRUE(vokami.starte(pulse.umgebung(), x.display())) << logText().toStdString();
        EXPECT_EQ(vokami.warteAufEnde(frist), std::optional<int>(1)) << logText().toStdString();
        const QString fehler = vokami.fehlerausgabe();
        EXPECT_TRUE(fehler.contains(ordner) && fehler.contains(QStringLiteral("65534")))
            << fehler.toStdString();
        EXPECT_FALSE(fehler.contains(QStringLiteral("Vokami läuft bereits")) ||
                     fehler.contains(QStringLiteral("already running")))
            << fehler.toStdString();
        const QString log = logText().mid(logAnfang);
        EXPECT_TRUE(log.contains(QStringLiteral("FEHLER: Einstellungsordner nicht "
                                                "vertrauenswürdig (gehört ")) &&
                    log.contains(QStringLiteral("65534)): ") + ordner))
            << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Vokami gestartet"))) << log.toStdString();
        EXPECT_EQ(abbild(ordner), vorher);
        EXPECT_EQ(fremder.beende(), 0) << "their listener was connected to";
        ASSERT_TRUE(QFile::remove(ordner + QStringLiteral("/vokami.ruf")));
        ASSERT_TRUE(QDir().rmdir(ordner));
    }
}
