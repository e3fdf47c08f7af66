// The harness's text check reports a word hard-coded into a real settings page in every
// language but its own, also behind a part the user must open and in a title shown in
// capitals, and fails the run.
#include "Vokami/Render/TextpruefungModus.h"
#include "Vokami/Einstellungsfenster/ByokKarte.h"
#include "Vokami/Render/RenderUmgebung.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Texte/Lokalisierung.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString gepflanztIn = QStringLiteral("einstellungen-verhalten");

QStringList zeilenVon(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("kein Bericht")};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(TextpruefungModus, FestGeschriebenerTextInEinerSeite) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString bericht = ordner.filePath(QStringLiteral("bericht.txt"));
    const QString vorher = Texte::sprache();

    TextpruefungModus::Eingriff eingriff;
    eingriff.nur = [](const QString& flaeche) { return flaeche == gepflanztIn; };
    QStringList gepflanzt;
    eingriff.nachBau = [&](const QString&, QWidget& gebaut) {
        // As a page would do it: an existing label given a German word, and an English
        // tooltip on the window.
        for (QLabel* l : gebaut.findChildren<QLabel*>())
            if (!l->text().isEmpty()) {
                l->setText(QStringLiteral("Speichern"));
                gepflanzt.append(Texte::sprache());
                break;
            }
        gebaut.setToolTip(QStringLiteral("Save"));
    };
    const RenderUmgebung umgebung;
    const bool ok =
        TextpruefungModus::laufe(umgebung, Speicher::imSpeicher(), {}, bericht, eingriff);
    EXPECT_EQ(Texte::sprache(), vorher);
    gepflanzt.removeDuplicates();
    ASSERT_EQ(gepflanzt, Lokalisierung::sprachen());
    EXPECT_FALSE(ok);

    const QStringList zeilen = zeilenVon(bericht);
    QStringList fremd;
    for (const QString& z : zeilen)
        if (z.contains(QStringLiteral("\" ist ")))
            fremd.append(z.section(u':', 0, 0) + u' ' + z.section(u'"', 1, 1));
    QStringList erwartet;
    for (const QString& sprache : Lokalisierung::sprachen()) {
        if (sprache != QStringLiteral("de"))
            erwartet.append(sprache + u' ' + gepflanztIn + QStringLiteral(" Speichern"));
        if (sprache != QStringLiteral("en"))
            erwartet.append(sprache + u' ' + gepflanztIn + QStringLiteral(" Save"));
    }
    fremd.sort();
    erwartet.sort();
    EXPECT_EQ(fremd, erwartet) << zeilen.join(u'\n').toStdString();
}

// The own-key card shows a provider's Save button only once its row is opened, and its
// title in capitals: a German word hard-coded into either is found in every other language,
// the button in the opened row.
TEST(TextpruefungModus, FestGeschriebenHinterAufklapperUndImKartentitel) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString bericht = ordner.filePath(QStringLiteral("bericht.txt"));
    const QString flaeche = QStringLiteral("einstellungen-verhalten-angemeldet");

    TextpruefungModus::Eingriff eingriff;
    eingriff.nur = [&](const QString& f) { return f == flaeche; };
    QStringList gepflanzt;
    eingriff.nachBau = [&](const QString&, QWidget& gebaut) {
        auto* karte = gebaut.findChild<ByokKarte*>();
        if (!karte || !karte->titel()) return;
        for (const ByokKarte::Zeile& z : karte->zeilen())
            z.speichern->setText(QStringLiteral("Speichern"));
        karte->titel()->setText(Karte::titelText(QStringLiteral("Eigene Schlüssel")));
        gepflanzt.append(Texte::sprache());
    };
    const RenderUmgebung umgebung;
    EXPECT_FALSE(TextpruefungModus::laufe(umgebung, Speicher::imSpeicher(), {}, bericht, eingriff));
    gepflanzt.removeDuplicates();
    ASSERT_EQ(gepflanzt, Lokalisierung::sprachen());

    const QStringList zeilen = zeilenVon(bericht);
    QStringList gefunden;
    for (const QString& z : zeilen)
        gefunden.append(z.section(u':', 0, 0) + u' ' + z.section(u'"', 1, 1) +
                        (z.contains(QStringLiteral("(offen: ")) ? QStringLiteral(" offen") : ""));
    QStringList erwartet;
    for (const QString& sprache : Lokalisierung::sprachen()) {
        if (sprache == QStringLiteral("de")) continue;
        erwartet.append(sprache + u' ' + flaeche + QStringLiteral(" Speichern offen"));
        erwartet.append(sprache + u' ' + flaeche + QStringLiteral(" EIGENE SCHLÜSSEL"));
    }
    gefunden.sort();
    erwartet.sort();
    EXPECT_EQ(gefunden, erwartet) << zeilen.join(u'\n').toStdString();
}

} // namespace
