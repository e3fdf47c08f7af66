// Readable on any desktop: the one palette of Qt's dialogs, secondary text on the glass
// over a white and a black desktop, and the standard dialogs opened from the settings
// window, whose stylesheet writes labels white.
#include "Vokami/Einrichtung/EinrichtungStil.h"
#include "Vokami/Einstellungsfenster/SeitenAktionen.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Konto/KontoStil.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Palette.h"
#include "Vokami/Overlays/Glas/GlasFlaeche.h"
#include "VokamiCore/Texte/Texte.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// The application palette and style as the program sets them, undone afterwards.
class MitPalette : public ::testing::Test {
protected:
    MitPalette()
        : palette_(QApplication::palette())
        , stil_(QApplication::style()->name()) {
        Palette::wendeAn();
    }
    ~MitPalette() override {
        QApplication::setPalette(palette_);
        QApplication::setStyle(stil_);
    }

    // The strongest contrast any pixel of each visible label reaches against the
    // dialog's background, which is read beside the label.
    static std::vector<std::pair<QString, double>> labelKontraste(QWidget& dialog) {
        dialog.setAttribute(Qt::WA_DontShowOnScreen);
        dialog.show();
        const QImage bild = dialog.grab().toImage();
        const QColor hintergrund = bild.pixelColor(2, bild.height() - 3);
        std::vector<std::pair<QString, double>> k;
        for (QLabel* l : dialog.findChildren<QLabel*>()) {
            if (!l->isVisibleTo(&dialog) || l->text().trimmed().isEmpty()) continue;
            const QRect r(l->mapTo(&dialog, QPoint()), l->size());
            double bester = 1;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (bild.rect().contains(x, y))
                        bester =
                            std::max(bester, Palette::kontrast(bild.pixelColor(x, y), hintergrund));
            k.emplace_back(l->text(), bester);
        }
        dialog.hide();
        return k;
    }

    QPalette palette_;
    QString stil_;
};

TEST(Lesbarkeit, PaletteTextAufHintergrund) {
    const QPalette p = Palette::dunkel();
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> paare[] = {
        {QPalette::Window, QPalette::WindowText},
        {QPalette::Base, QPalette::Text},
        {QPalette::AlternateBase, QPalette::Text},
        {QPalette::Button, QPalette::ButtonText},
        {QPalette::Highlight, QPalette::HighlightedText},
        {QPalette::ToolTipBase, QPalette::ToolTipText},
        {QPalette::Base, QPalette::PlaceholderText},
    };
    for (const auto& [grund, text] : paare) {
        SCOPED_TRACE(std::to_string(int(grund)) + "/" + std::to_string(int(text)));
        const double minimum = text == QPalette::PlaceholderText ? 3.0 : 4.5;
        EXPECT_GE(
            Palette::kontrast(p.color(QPalette::Active, grund), p.color(QPalette::Active, text)),
            minimum);
    }
}

// Secondary text keeps 4.5:1 over the glass whatever desktop shows through it.
TEST(Lesbarkeit, NebentextAufGlasUeberHellUndDunkel) {
    const std::pair<const char*, QColor> texte[] = {
        {"Farben::nebentext", Farben::nebentext()},
        {"Stil::sekundaer", Stil::sekundaer()},
        {"Stil::beschriftung", Stil::beschriftung()},
        {"EinrichtungStil::sekundaer", EinrichtungStil::sekundaer()},
        {"KontoStil::grau", KontoStil::grau()},
    };
    for (const auto material :
         {GlasFlaeche::Material::hudFenster, GlasFlaeche::Material::unterFenster}) {
        const QColor glas = GlasFlaeche::fuellung(material, true);
        for (const QColor desktop : {QColor(Qt::white), QColor(200, 200, 200), QColor(Qt::black)}) {
            const QColor grund = Palette::ueber(glas, desktop);
            for (const auto& [name, farbe] : texte) {
                SCOPED_TRACE(std::string(name) + " über " + desktop.name().toStdString());
                EXPECT_GE(Palette::kontrast(Palette::ueber(farbe, grund), grund), 4.5);
            }
        }
    }
}

// Qt's message boxes and pickers opened from the settings window inherit its white
// labels: with the one palette they are dark behind them.
TEST_F(MitPalette, DialogeAusDenEinstellungen) {
    QWidget einstellungen;
    einstellungen.setStyleSheet(Stil::stylesheet());
    const auto frage = SeitenAktionen::schnellmodusFrage(&einstellungen);
    EXPECT_EQ(frage->text(), Texte::text(QStringLiteral("agent.dsgvo.confirmTitel")));
    EXPECT_EQ(frage->informativeText(), Texte::text(QStringLiteral("agent.dsgvo.confirmMsg")));
    QFileDialog ordner(&einstellungen);
    ordner.setOption(QFileDialog::DontUseNativeDialog);
    ordner.setFileMode(QFileDialog::Directory);
    QColorDialog farbe(&einstellungen);
    farbe.setOption(QColorDialog::DontUseNativeDialog);
    for (QWidget* dialog : {static_cast<QWidget*>(frage.get()), static_cast<QWidget*>(&ordner),
                            static_cast<QWidget*>(&farbe)}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        const auto kontraste = labelKontraste(*dialog);
        EXPECT_FALSE(kontraste.empty());
        for (const auto& [text, kontrast] : kontraste)
            EXPECT_GE(kontrast, 4.5) << text.toStdString();
    }
}

} // namespace
