// The harness's text check reports a word hard-coded into a real settings page in every
// language but its own, and fails the run.
#include "Vokami/Render/TextpruefungModus.h"
#include "Vokami/Render/RenderUmgebung.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Texte/Lokalisierung.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFile>
#include <QLabel>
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
                gepflanzt.append(l->metaObject()->className());
                break;
            }
        gebaut.setToolTip(QStringLiteral("Save"));
    };
    const RenderUmgebung umgebung;
    const bool ok =
        TextpruefungModus::laufe(umgebung, Speicher::imSpeicher(), {}, bericht, eingriff);
    EXPECT_EQ(Texte::sprache(), vorher);
    ASSERT_EQ(gepflanzt.size(), Lokalisierung::sprachen().size());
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

} // namespace
