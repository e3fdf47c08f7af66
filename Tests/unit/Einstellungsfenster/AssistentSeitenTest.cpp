// The assistant pages: capabilities, folder aliases and tool servers.
#include "SeitenFixture.h"

#include "Hilfen/Warten.h"

#include "Vokami/Einstellungsfenster/FaehigkeitenSeite.h"
#include "Vokami/Einstellungsfenster/MCPSeite.h"
#include "Vokami/Einstellungsfenster/Schalter.h"
#include "Vokami/Einstellungsfenster/VerzeichnisseSeite.h"
#include "VokamiCore/Einstellungen/MCPServerKonfig.h"
#include "VokamiCore/Einstellungen/PfadAlias.h"
#include "VokamiCore/Texte/Texte.h"

#include <QDir>
#include <QFutureWatcher>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Feld = SettingsModel::Feld;

// Adds nothing to SeitenFixture; it gives the tests of these pages a suite name of their own.
class AssistentSeiten : public SeitenFixture {};

TEST_F(AssistentSeiten, FaehigkeitenDatenschutzGesichtBestaetigungUndVollmacht) {
    int fragen = 0;
    bool zustimmen = false;
    // Stands in for the confirmation question. It counts how often it is asked and reads the
    // answer by reference, so one page can be refused first and accepted later.
    dienste.bestaetigeSchnellmodus = [&] {
        ++fragen;
        return zustimmen;
    };
    // Set in the store before the page exists, while privacy mode still hides the groups. lade()
    // is needed for the model to take up a value written past it.
    einst().setze(Einst::agentDateienAktiv, true);
    model.lade();
    auto* s = seite<FaehigkeitenSeite>(Kategorie::faehigkeiten);
    ASSERT_NE(s, nullptr);
    v().show();
    EXPECT_TRUE(s->datenschutzGesicht()->isVisible());
    EXPECT_FALSE(s->faehigkeitenGesicht()->isVisible());

    s->wechseln()->click(); // cancelled
    EXPECT_EQ(fragen, 1);
    // A refusal must leave both the stored mode and the visible face as they were.
    EXPECT_TRUE(einst().lies(Einst::dsgvoModus));
    EXPECT_TRUE(s->datenschutzGesicht()->isVisible());

    zustimmen = true;
    s->wechseln()->click();
    EXPECT_FALSE(einst().lies(Einst::dsgvoModus));
    EXPECT_FALSE(s->datenschutzGesicht()->isVisible());
    EXPECT_TRUE(s->faehigkeitenGesicht()->isVisible());
    // The tests below address the groups by position: 0 is files, 1 the calendar and 4 the shell.
    // A new order on the page needs new indexes here.
    ASSERT_EQ(s->gruppen().size(), 5);
    EXPECT_TRUE(s->gruppen()[0]->isChecked()); // the stored value survived the privacy face

    // Full authority dims and disables the groups and keeps their values.
    s->vollmacht()->click();
    EXPECT_TRUE(einst().lies(Einst::agentVollmacht));
    EXPECT_FALSE(s->gruppenStapel()->isEnabled());
    // The pointer is used again after full authority is switched off, so the page has to change
    // the opacity of this effect and not replace the effect.
    auto* effekt = qobject_cast<QGraphicsOpacityEffect*>(s->gruppenStapel()->graphicsEffect());
    ASSERT_NE(effekt, nullptr);
    EXPECT_DOUBLE_EQ(effekt->opacity(), 0.5);
    // Only the stack around the groups was disabled; Qt passes that on to its children, so the
    // click has no effect.
    s->gruppen()[1]->click(); // disabled: nothing happens
    EXPECT_FALSE(einst().lies(Einst::agentKalenderAktiv));
    EXPECT_TRUE(einst().lies(Einst::agentDateienAktiv));
    s->vollmacht()->click();
    EXPECT_TRUE(s->gruppenStapel()->isEnabled());
    EXPECT_DOUBLE_EQ(effekt->opacity(), 1.0);
    s->gruppen()[4]->click();
    EXPECT_TRUE(einst().lies(Einst::agentShellAktiv));
    s->yolo()->click();
    EXPECT_TRUE(einst().lies(Einst::yoloModus));
}

TEST_F(AssistentSeiten, OrdnerHinzufuegenWaehlenAbbrechen) {
    auto* s = seite<VerzeichnisseSeite>(Kategorie::verzeichnisse);
    ASSERT_NE(s, nullptr);
    v().show();
    s->hinzufuegen()->click();
    s->hinzufuegen()->click();
    auto liste = einst().lies(Einst::verzeichnisAliase);
    ASSERT_EQ(liste.size(), 2);
    // Both rows are new and blank, so the id is what tells them apart; zeile() finds a row by it.
    EXPECT_NE(liste[0].id, liste[1].id);

    QString antwort;
    int gefragt = 0;
    // Takes the place of the folder dialog. It returns the still empty answer first, which stands
    // for cancelling, and the later value by reference.
    s->waehleOrdner = [&](QWidget*) {
        ++gefragt;
        return antwort;
    };
    // Cancelled: nothing changes.
    s->zeile(liste[0].id).ordner->click();
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(einst().lies(Einst::verzeichnisAliase), liste);

    // Empty name: path and name, in one change (a reader never sees the path alone); a
    // named row: the path only.
    antwort = QStringLiteral("/home/anna/Projekte/vokami/");
    int aenderungen = 0;
    // Counts just the changes to the alias list; storing path and name in two steps would give 2.
    // It is disconnected before the next step so that later edits do not count.
    const auto zaehler = QObject::connect(&model, &SettingsModel::geaendert, [&](Feld f) {
        aenderungen += f == Feld::verzeichnisAliase;
    });
    s->zeile(liste[0].id).ordner->click();
    QObject::disconnect(zaehler);
    EXPECT_EQ(aenderungen, 1);
    // This row gets its name before the folder is chosen, and the choice must then leave "Ablage"
    // alone.
    s->zeile(liste[1].id).name->setFocus();
    QTest::keyClicks(s->zeile(liste[1].id).name, QStringLiteral("Ablage"));
    s->zeile(liste[1].id).ordner->click();
    liste = einst().lies(Einst::verzeichnisAliase);
    EXPECT_EQ(liste[0].pfad, QStringLiteral("/home/anna/Projekte/vokami"));
    EXPECT_EQ(liste[0].name, QStringLiteral("vokami"));
    EXPECT_EQ(liste[1].pfad, QStringLiteral("/home/anna/Projekte/vokami"));
    EXPECT_EQ(liste[1].name, QStringLiteral("Ablage"));
    EXPECT_EQ(s->zeile(liste[0].id).name->text(), QStringLiteral("vokami"));

    // A typed path is stored exactly as typed; removing keeps the other row.
    QTest::keyClicks(s->zeile(liste[1].id).pfad, QStringLiteral("/x"));
    s->zeile(liste[1].id).pfad->setText(QString());
    // Typed text keeps its "~" and the blank at its end, while a chosen folder loses its final
    // slash.
    QTest::keyClicks(s->zeile(liste[1].id).pfad, QStringLiteral("~/Ablage "));
    EXPECT_EQ(einst().lies(Einst::verzeichnisAliase)[1].pfad, QStringLiteral("~/Ablage "));
    s->zeile(liste[0].id).entfernen->click();
    liste = einst().lies(Einst::verzeichnisAliase);
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste[0].name, QStringLiteral("Ablage"));
    // The remaining row has moved from index 1 to 0 but is still found by its id, with its own
    // name.
    EXPECT_EQ(s->zeile(liste[0].id).name->text(), QStringLiteral("Ablage"));
}

TEST_F(AssistentSeiten, MCPVorlageEinAusUndHandgemachteEintraege) {
    // The first entry has nothing to do with the preset. The second is inactive and starts the
    // file server by another command, yet has the marker "server-filesystem" in its path.
    const MCPServerKonfig andere{QUuid::createUuid(), QStringLiteral("Notizen"),
                                 QStringLiteral("notes-mcp --stdio"), true};
    const MCPServerKonfig hand{QUuid::createUuid(), QStringLiteral("Meins"),
                               QStringLiteral("node /opt/server-filesystem/index.js /srv"), false};
    einst().setze(Einst::mcpServer, {andere});
    model.lade();
    auto* s = seite<MCPSeite>(Kategorie::mcp);
    ASSERT_NE(s, nullptr);
    v().show();
    EXPECT_FALSE(s->preset()->isChecked());

    s->preset()->click();
    auto liste = einst().lies(Einst::mcpServer);
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[1].name, QStringLiteral("Dateisystem"));
    EXPECT_TRUE(liste[1].aktiv);
    // Only the start is compared, since the rest of the command depends on the home folder.
    EXPECT_TRUE(liste[1].befehl.startsWith(QLatin1String(MCPSeite::presetPraefix)));
    EXPECT_TRUE(s->preset()->isChecked());

    // Off removes every entry with the marker, hand-made and inactive ones too.
    einst().setze(Einst::mcpServer, {hand, liste[0], liste[1]});
    model.lade();
    EXPECT_TRUE(s->preset()->isChecked());
    s->preset()->click();
    liste = einst().lies(Einst::mcpServer);
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste[0], andere);

    // A hand-made marker entry shows the preset on, so the switch adds no second one.
    einst().setze(Einst::mcpServer, {hand});
    model.lade();
    EXPECT_TRUE(s->preset()->isChecked());
    // Called directly, because the switch already shows on and a click would turn it off.
    s->setzePreset(true);
    EXPECT_EQ(einst().lies(Einst::mcpServer).size(), 1);

    // Add, switch off, edit: all stored at once.
    s->hinzufuegen()->click();
    liste = einst().lies(Einst::mcpServer);
    ASSERT_EQ(liste.size(), 2);
    EXPECT_TRUE(liste[1].aktiv);
    EXPECT_TRUE(liste[1].name.isEmpty());
    // The widgets of this block are used for three steps in a row, so storing an edit must not
    // rebuild the block.
    auto block = s->block(liste[1].id);
    block.aktiv->click();
    QTest::keyClicks(block.befehl, QStringLiteral("uvx srv"));
    EXPECT_FALSE(einst().lies(Einst::mcpServer)[1].aktiv);
    EXPECT_EQ(einst().lies(Einst::mcpServer)[1].befehl, QStringLiteral("uvx srv"));
    block.entfernen->click();
    EXPECT_EQ(einst().lies(Einst::mcpServer), QList<MCPServerKonfig>{hand});
}

// The preset's command under a shell, with the server start replaced by printf: the home
// folder arrives as one argument and nothing in it runs.
TEST_F(AssistentSeiten, MCPVorlageQuotetDenHeimordnerFuerDieShell) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Blanks, single quotes and two forms of command substitution in one folder name. Wrong
    // quoting would split the path, lose the quotes or create the files x and y.
    const QString heim = tmp.path() + QStringLiteral("/mein 'heim' $(touch x) `touch y`");
    ASSERT_TRUE(QDir().mkpath(heim));
    const QByteArray altesHeim = qgetenv("HOME");
    // Has to be set before the preset puts the home folder into its command, and is put back right
    // after the click.
    qputenv("HOME", heim.toUtf8());
    auto* s = seite<MCPSeite>(Kategorie::mcp);
    s->preset()->click();
    qputenv("HOME", altesHeim);
    const auto liste = einst().lies(Einst::mcpServer);
    ASSERT_EQ(liste.size(), 1);
    QString befehl = liste[0].befehl;
    // printf '%s\n' prints each argument on a line of its own, so a path that falls apart gives
    // more than one line.
    befehl.replace(QStringLiteral("npx -y @modelcontextprotocol/server-filesystem"),
                   QStringLiteral("printf '%s\\n'"));
    QProcess sh;
    // The touch commands use relative names. Run from here, they would leave x and y in the
    // temporary folder, where the last two checks look.
    sh.setWorkingDirectory(tmp.path());
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), befehl});
    ASSERT_TRUE(sh.waitForFinished(5000));
    EXPECT_EQ(QString::fromUtf8(sh.readAllStandardOutput()), heim + u'\n');
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/x")));
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/y")));
}

} // namespace

// Where no sandbox can be made, the page says why the file server cannot run; where one
// can, it says nothing.
TEST_F(AssistentSeiten, MCPSeiteSagtWarumDerDateiserverNichtLaeuft) {
    for (const bool fehlt : {true, false}) {
        // Drops the window of the round before, so that seite() builds a new page with the service
        // value set next.
        view.reset();
        dienste.sandkasten = fehlt ? QStringLiteral("/gibt/es/nicht/bwrap") : QString();
        auto* s = seite<MCPSeite>(Kategorie::mcp);
        const QString text = Texte::text(QStringLiteral("mcp.fs.sandkasten.fehlt"));
        if (fehlt) {
            // The probe runs in the background, so the reason may appear after the page is built.
            // isHidden() looks at the label's own state and works here although the window is
            // never shown.
            EXPECT_TRUE(warteBis([&] { return !s->sandkastenGrund()->isHidden(); }));
            EXPECT_EQ(s->sandkastenGrund()->text(), text);
        } else {
            // The probe has ended once the page's watcher is gone.
            EXPECT_TRUE(warteBis([&] { return s->findChildren<QFutureWatcherBase*>().isEmpty(); }));
            // The label also starts out hidden, so this check says something only after the probe
            // has ended.
            EXPECT_TRUE(s->sandkastenGrund()->isHidden());
        }
    }
}
