// The real program and what it keeps on disk: one instance per user even for a start in
// another network namespace, and a settings file the user made read-only left as it is,
// with the reason where the user looks (the status panel) and in the log.
#include "EchtesProgramm.h"
#include "Hilfen/Warnfarbe.h"
#include "Hilfen/Warten.h"
#include "Hilfen/X11Test.h"
#include "Vokami/Panels/StatusPanelMaler.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QFile>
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
