// The assistant's tools set up in the settings window with real X input: capabilities and
// full authority, folders taken from the folder dialog, and the tool servers' template.
#include "EinstellungsfensterProgramm.h"
#include "Hilfen/RechteckText.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Plattform/Unix/Sandkasten.h"
#include "Vokami/Einstellungsfenster/FaehigkeitenSeite.h"
#include "Vokami/Einstellungsfenster/MCPSeite.h"
#include "Vokami/Einstellungsfenster/NavZeile.h"
#include "Vokami/Einstellungsfenster/Schalter.h"
#include "Vokami/Einstellungsfenster/VerzeichnisseSeite.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/MCPServerKonfig.h"
#include "VokamiCore/Einstellungen/PfadAlias.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

// On the capabilities page in fast mode, full authority and a tool group switched with real
// clicks reach the settings file; full authority switched off again leaves the groups as
// they were.
TEST_F(Einstellungsfenster, FaehigkeitenMitEchterEingabe) {
    vorlage->setzeBool(QStringLiteral("dsgvoModus"), false);
    vorlage->setzeBool(QStringLiteral("agentDateienAktiv"), true);
    vorlage->setzeBool(QStringLiteral("agentVollmacht"), false);
    vorlage->setzeBool(QStringLiteral("agentShellAktiv"), false);
    Fenster fenster;
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    EinstellungsKopie& kopie = *fensterKopie;
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::faehigkeiten));
    auto* seite = kopie.seite<FaehigkeitenSeite>(Kategorie::faehigkeiten);
    ASSERT_EQ(seite->gruppen().size(), 5);

    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, seite->vollmacht()));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("agentVollmacht"), true))
        << logText().toStdString();
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, seite->vollmacht()));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("agentVollmacht"), false))
        << logText().toStdString();
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, seite->gruppen()[4]));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("agentShellAktiv"), true))
        << logText().toStdString();
    EXPECT_TRUE(Einstellungen(gespeichert()).lies(Einst::agentDateienAktiv));
    beendeSauber();
}

// A folder row added with a real click on the folders page takes its folder from the dialog
// the row's folder button opens: a path typed there and Enter set the row's path and, as it
// was empty, its name. The dialog opened again and left with Escape changes nothing.
TEST_F(Einstellungsfenster, OrdnerAusDemDialogMitEchterEingabe) {
    QTemporaryDir wurzel;
    ASSERT_TRUE(wurzel.isValid());
    const QString ordner = QDir::cleanPath(wurzel.filePath(QStringLiteral("Ablage")));
    ASSERT_TRUE(QDir().mkpath(ordner));
    Fenster fenster;
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    EinstellungsKopie& kopie = *fensterKopie;
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::verzeichnisse));

    const auto aliase = [&] { return Einstellungen(gespeichert()).lies(Einst::verzeichnisAliase); };
    const qsizetype anzahl = aliase().size();
    const auto fuegeHinzu = [&] {
        const qsizetype vorher = aliase().size();
        ASSERT_NO_FATAL_FAILURE(
            klicke(fenster, &kopie.view,
                   kopie.seite<VerzeichnisseSeite>(Kategorie::verzeichnisse)->hinzufuegen()));
        ASSERT_TRUE(warteBis([&] { return aliase().size() == vorher + 1; }, frist))
            << logText().toStdString();
        // The copy shows the same rows as the window, so it knows where the new one lies.
        kopie.model.setze(SettingsModel::Feld::verzeichnisAliase, QVariant::fromValue(aliase()));
    };
    ASSERT_NO_FATAL_FAILURE(fuegeHinzu());
    const QUuid id = aliase().last().id;

    // The folder dialog is a window of its own; keys reach it once it holds the focus.
    const auto istDialog = [](const Fenster& f) {
        return !f.ohneFensterManager && !istEinstellungen(f) && !istTrayIcon(f);
    };
    const auto imDialog = [&](const QStringList& tasten, const QString& text) {
        ASSERT_NO_FATAL_FAILURE(
            klicke(fenster, &kopie.view,
                   kopie.seite<VerzeichnisseSeite>(Kategorie::verzeichnisse)->zeile(id).ordner));
        const Fenster dialog = warteAufFenster(istDialog);
        ASSERT_NE(dialog.id, 0u) << logText().toStdString();
        ASSERT_TRUE(warteBis([&] { return X11Test::fokus() == dialog.id; }, frist))
            << dialog.titel.toStdString();
        if (!text.isEmpty()) {
            // The dialog completes a typed path as it goes: the key that leaves it waits until
            // the dialog has shown what was typed.
            const QImage leer = warteAufRuhe(dialog);
            ASSERT_TRUE(Xdotool::tippe(text));
            ASSERT_TRUE(warteAufAnderesBild(dialog, {}, leer)) << logText().toStdString();
        }
        ASSERT_TRUE(Xdotool::taste(tasten));
        ASSERT_TRUE(warteBisWeg(istDialog)) << logText().toStdString();
    };

    ASSERT_NO_FATAL_FAILURE(imDialog({QStringLiteral("Return")}, ordner));
    ASSERT_TRUE(warteBis([&] { return aliase().last().pfad == ordner; }, frist))
        << aliase().last().pfad.toStdString() << logText().toStdString();
    const QList<PfadAlias> gewaehlt = aliase();
    ASSERT_EQ(gewaehlt.size(), anzahl + 1);
    EXPECT_EQ(gewaehlt.last().id, id);
    EXPECT_EQ(gewaehlt.last().name, QStringLiteral("Ablage"));

    ASSERT_NO_FATAL_FAILURE(imDialog({QStringLiteral("Escape")}, {}));
    // A row added afterwards is written after whatever the cancelled dialog did.
    ASSERT_NO_FATAL_FAILURE(fuegeHinzu());
    const QList<PfadAlias> nachher = aliase();
    ASSERT_EQ(nachher.size(), anzahl + 2);
    EXPECT_EQ(nachher.mid(0, anzahl + 1), gewaehlt)
        << nachher[anzahl].name.toStdString() << " " << nachher[anzahl].pfad.toStdString();
    beendeSauber();
}

// The filesystem template switched on and off with real clicks on the tool servers page: the
// settings file gets one active entry with the template's command, then loses it again; a
// server the user made keeps its place throughout.
TEST_F(Einstellungsfenster, MCPVorlageMitEchterEingabe) {
    const MCPServerKonfig eigener{QUuid::createUuid(), QStringLiteral("Notizen"),
                                  QStringLiteral("notes-mcp --stdio"), false};
    Einstellungen(vorlage).setze(Einst::mcpServer, {eigener});
    Fenster fenster;
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    EinstellungsKopie& kopie = *fensterKopie;
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::mcp));
    const auto server = [&] { return Einstellungen(gespeichert()).lies(Einst::mcpServer); };
    ASSERT_EQ(server(), QList<MCPServerKonfig>{eigener});

    ASSERT_NO_FATAL_FAILURE(
        klicke(fenster, &kopie.view, kopie.seite<MCPSeite>(Kategorie::mcp)->preset()));
    ASSERT_TRUE(warteBis([&] { return server().size() == 2; }, frist)) << logText().toStdString();
    const QList<MCPServerKonfig> mitVorlage = server();
    EXPECT_EQ(mitVorlage[0], eigener);
    EXPECT_TRUE(mitVorlage[1].aktiv);
    EXPECT_TRUE(mitVorlage[1].befehl.startsWith(QLatin1String(MCPSeite::presetPraefix)))
        << mitVorlage[1].befehl.toStdString();

    // The new entry's block pushes the switch down: the copy shows the same list.
    kopie.model.setze(SettingsModel::Feld::mcpServer, QVariant::fromValue(mitVorlage));
    const Schalter* schalter = kopie.seite<MCPSeite>(Kategorie::mcp)->preset();
    ASSERT_TRUE(schalter->isChecked());
    const QRect ort = kopie.ort(schalter);
    warteAufRuhe(fenster, ort);
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, schalter));
    EXPECT_TRUE(warteBis([&] { return server() == QList<MCPServerKonfig>{eigener}; }, frist))
        << logText().toStdString();
    beendeSauber();
}

// Where bubblewrap cannot make the file server's sandbox (here: a bwrap first on PATH that
// passes a quick check of its own but fails on the real sandbox), the real program's tool
// servers page says why the file server cannot run, in bwrap's words: the line shows as
// text in the window, below the template's switch.
TEST_F(Einstellungsfenster, MCPSeiteSagtImFensterWarumDerDateiserverNichtLaeuft) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    QFile bwrap(ordner.filePath(QStringLiteral("bwrap")));
    ASSERT_TRUE(bwrap.open(QIODevice::WriteOnly));
    // The quick check empties /tmp; the file server's sandbox never does.
    bwrap.write("#!/bin/sh\ncase \" $* \" in *' --tmpfs /tmp '*) exec '" +
                QFile::encodeName(Sandkasten::standardProgramm()) +
                "' \"$@\";; esac\n"
                "echo 'bwrap: Can'\\''t mount tmpfs on /newroot/x: Operation not permitted' >&2\n"
                "exit 1\n");
    bwrap.close();
    ASSERT_TRUE(bwrap.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The program and the copy that tells where the line lies both meet that bwrap.
    const QByteArray pfad = qgetenv("PATH");
    const QByteArray mitAttrappe = QFile::encodeName(ordner.path()) + ':' + pfad;
    struct PfadZurueck {
        QByteArray alt;
        ~PfadZurueck() { qputenv("PATH", alt); }
    } zurueck{pfad};
    qputenv("PATH", mitAttrappe);
    zusatzUmgebung.insert(QStringLiteral("PATH"), QString::fromLocal8Bit(mitAttrappe));

    Fenster fenster;
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    EinstellungsKopie& kopie = *fensterKopie;
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::mcp));
    const QLabel* grund = kopie.seite<MCPSeite>(Kategorie::mcp)->sandkastenGrund();
    ASSERT_TRUE(warteBis([&] { return !grund->isHidden(); }, frist));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(grund->text().contains(QStringLiteral("bubblewrap")))
        << grund->text().toStdString();
    EXPECT_TRUE(grund->text().contains(QStringLiteral("Can't mount tmpfs")))
        << grund->text().toStdString();
    // Its lines of light text on the dark card, as the wrapped text has them.
    const QRect ort = kopie.ort(grund);
    const int erwartet = grund->heightForWidth(grund->width()) / grund->fontMetrics().lineSpacing();
    ASSERT_GE(erwartet, 2);
    const auto zeilen = [&] { return textZeilen(bild(fenster, ort), 110); };
    EXPECT_TRUE(warteBis([&] { return zeilen() == erwartet; }, frist))
        << zeilen() << " Textzeilen statt " << erwartet << " in " << rechteckText(ort);
    beendeSauber();
}
