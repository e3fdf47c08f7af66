// The settings window's updates page, read from the program's accessibility tree as a screen
// reader reads it: no promised check while self-update is off; with it on, each check's
// result after a real click, and a newer release installed and started.
#include "Benutzerinstallation.h"
#include "EinstellungsfensterProgramm.h"
#include "Hilfen/DbusSitzung.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Zugangsbaum.h"
#include "Vokami/Einstellungsfenster/AktualisierungSeite.h"
#include "VokamiCore/Aktualisierung/UpdateAus.h"
#include "VokamiCore/Texte/Texte.h"

#include <atspi/atspi.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace {

// The same window with the program on a session bus that carries the accessibility bus:
// what a page says is read from the program's accessibility tree, as a screen reader
// reads it.
class EinstellungsfensterVorgelesen : public Einstellungsfenster {
protected:
    void SetUp() override {
        Einstellungsfenster::SetUp();
        ASSERT_TRUE(bus.laeuft());
        ASSERT_NE(bus.starteAtspi(), nullptr);
        ASSERT_EQ(atspi_init(), 0);
        vokami.nutzeBus(bus.adresse());
    }
    void TearDown() override { atspi_exit(); }

    // Every text the program's showing windows hold, once `fertig` accepts them.
    QStringList texte(const std::function<bool(const QStringList&)>& fertig) {
        QStringList gelesen;
        warteBis(
            [&] {
                gelesen.clear();
                for (const auto& e : Zugangsbaum::baum(vokami.pid()))
                    gelesen << e.name;
                return fertig(gelesen);
            },
            frist);
        return gelesen;
    }

    DbusSitzung bus;
};

} // namespace

// With self-update off (this run says why in its log) the updates page does not promise a
// check every twelve hours; its card says why updates are off instead.
TEST_F(EinstellungsfensterVorgelesen, AktualisierungVersprichtKeineSucheWennAus) {
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    const QString praefix = QStringLiteral("Selbstaktualisierung aus: ");
    const qsizetype stelle = logText().indexOf(praefix);
    ASSERT_GE(stelle, 0) << logText().toStdString();
    const QString logGrund = logText().mid(stelle + praefix.size()).section(u'\n', 0, 0).trimmed();
    std::optional<UpdateAus> grund;
    for (const UpdateAus g : {UpdateAus::keineSchluessel, UpdateAus::keineInstallation,
                              UpdateAus::rechte, UpdateAus::root})
        if (UpdateAusText::logText(g) == logGrund) grund = g;
    ASSERT_TRUE(grund.has_value()) << logGrund.toStdString();

    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::aktualisierung));

    const QString wahr = Texte::text(UpdateAusText::textKey(*grund));
    const QStringList gelesen = texte([&](const QStringList& t) { return t.contains(wahr); });
    EXPECT_TRUE(gelesen.contains(wahr)) << gelesen.join(QStringLiteral(" | ")).toStdString();
    // Its button is read too: the tree read is the updates page's.
    EXPECT_TRUE(gelesen.contains(Texte::text(QStringLiteral("update.suchen"))))
        << gelesen.join(QStringLiteral(" | ")).toStdString();
    const QString versprechen = Texte::text(QStringLiteral("update.fuss"));
    for (const QString& t : gelesen) {
        EXPECT_FALSE(t.contains(versprechen)) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("12 Stunden"))) << t.toStdString();
    }
    beendeSauber();
}

// With self-update on (the program installed for this user, its update server the loopback
// backend), the updates page promises the regular check, and its button clicked with real
// input shows each check's result: up to date for the same or an older version, failed when
// the server answers garbage or an error status, does not answer or drops the connection. A newer
// signed release found is installed and the program quits and starts again from it: that restart is
// what the user sees of it, as the page's "restarting" line is set as the program quits.
TEST_F(EinstellungsfensterVorgelesen, AktualisierungZeigtDasErgebnisDerSuche) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const Benutzerinstallation installation(ordner.path());
    ASSERT_TRUE(installation.installiere());
    const auto antworte = [&](const Antwort& antwort) {
        backend.http().route("GET", Benutzerinstallation::versionPfad,
                             [antwort](const Anfrage&) { return antwort; });
    };
    const auto version = [](const char* v) {
        return Antwort::json(200, QJsonDocument(QJsonObject{{"version", v}, {"sig", ""}}));
    };
    antworte(version("1.0.0"));
    vokami.nutzeProgramm(installation.starter());
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    // The check at the start found nothing newer; the page's checks come after it.
    ASSERT_TRUE(warteBis(
        [&] { return logText().contains(QStringLiteral("Update-Check: aktuell (lokal 1.0.0")); },
        frist))
        << logText().toStdString();

    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::aktualisierung));
    const QPushButton* suchen =
        kopie.seite<AktualisierungSeite>(Kategorie::aktualisierung)->suchen();
    const QString fuss = Texte::text(QStringLiteral("update.fuss"));
    QStringList gelesen = texte([&](const QStringList& t) { return t.contains(fuss); });
    EXPECT_TRUE(gelesen.contains(fuss)) << gelesen.join(QStringLiteral(" | ")).toStdString();

    const auto anfragen = [&] {
        return backend.http().anfragen(Benutzerinstallation::versionPfad).size();
    };
    // Click by click: the server's answer, the page's line. Once the server has the new
    // request the click has shown "searching", so the result read after it is this click's.
    struct Fall {
        const char* name;
        Antwort antwort;
        const char* status;
    };
    const Fall faelle[] = {
        {"gleiche Version", version("1.0.0"), "update.aktuell"},
        {"Unsinn", Antwort::text(200, "<html>Wartung</html>"), "update.fehler"},
        {"ältere Version", version("0.9.0"), "update.aktuell"},
        {"Serverfehler mit JSON", Antwort::text(503, "{}", "application/json"), "update.fehler"},
        {"Server schweigt", Antwort::haengt(), "update.fehler"},
        {"Verbindung getrennt", Antwort::trennt(), "update.fehler"},
    };
    QStringList ergebnisse;
    for (const char* key : {"update.aktuell", "update.fehler", "update.laedt"})
        ergebnisse << Texte::text(QString::fromLatin1(key));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        antworte(f.antwort);
        const qsizetype vorher = anfragen();
        ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, suchen));
        ASSERT_TRUE(warteBis([&] { return anfragen() > vorher; }, frist))
            << logText().toStdString();
        gelesen = texte([&](const QStringList& t) {
            return std::any_of(ergebnisse.begin(), ergebnisse.end(),
                               [&](const QString& e) { return t.contains(e); });
        });
        const QString erwartet = Texte::text(QString::fromLatin1(f.status));
        EXPECT_TRUE(gelesen.contains(erwartet))
            << gelesen.join(QStringLiteral(" | ")).toStdString() << logText().toStdString();
    }

    ASSERT_TRUE(installation.veroeffentliche(QStringLiteral("gut"), backend.http()));
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, suchen));
    EXPECT_EQ(vokami.warteAufEnde(frist), std::optional<int>(0)) << logText().toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("Update installiert: 2.0.0 → starte neu")))
        << logText().toStdString();
    EXPECT_TRUE(vokami.sanitizerBericht().isEmpty()) << vokami.sanitizerBericht().toStdString();
    const QString marke = vokami.pfad(QStringLiteral("state/stub-lief"));
    ASSERT_TRUE(warteBis([&] { return !Benutzerinstallation::lies(marke).isEmpty(); }, frist));
    EXPECT_EQ(Benutzerinstallation::lies(marke).trimmed(),
              (installation.wurzel() + QStringLiteral("/current/bin/vokami")).toUtf8());
    EXPECT_EQ(QFile::symLinkTarget(installation.wurzel() + QStringLiteral("/current")),
              installation.wurzel() + QStringLiteral("/versions/2.0.0"));
}
