// Reference pictures of the status panel, the history window and the settings window on
// a light and on a dark desktop, with a compositor (the window blended over the desktop, as
// the compositor does: the status panel's glass shows the desktop, the settings window and
// the history card are opaque, only the card's shadow is translucent) and without one.
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Hilfen/BildVergleich.h"
#include "Hilfen/VerlaufBeispiel.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "Vokami/Malen/Palette.h"
#include "Vokami/Panels/GlasVerlaufMaler.h"
#include "Vokami/Panels/StatusPanelMaler.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

struct Desktop {
    const char* name;
    QColor oben, unten;
};
// A light and a dark wallpaper, each with a gentle gradient.
const Desktop desktops[] = {
    {"hell", QColor(246, 246, 248), QColor(214, 220, 228)},
    {"dunkel", QColor(18, 20, 26), QColor(44, 50, 62)},
};

// What the window's pixels look like on screen: the compositor blends the (possibly
// translucent) window over the desktop; without one, the window is shown as drawn.
QImage aufDesktop(const QImage& fenster, const Desktop& d) {
    QImage bild(fenster.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&bild);
    QLinearGradient verlauf(0, 0, 0, bild.height());
    verlauf.setColorAt(0, d.oben);
    verlauf.setColorAt(1, d.unten);
    p.fillRect(bild.rect(), verlauf);
    p.drawImage(0, 0, fenster);
    return bild;
}

QImage leer(QSize groesse) {
    QImage b(groesse, QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    return b;
}

QImage statusPanel(bool kompositor) {
    StatusPanelBild b;
    b.diktatKuerzel = QStringLiteral("Linke Strg");
    b.aktionKuerzel = QStringLiteral("Rechte Strg");
    b.solide = !kompositor;
    b.werte = {12345, 5399, 1234, 321};
    b.zuletzt = {
        verlaufBeispiel("Diktat", "Termin morgen um 10 Uhr bestätigen", std::nullopt, 9, 30)};
    QImage bild = leer(
        QSize(int(StatusPanelMaler::breite), int(std::ceil(StatusPanelMaler::layout(b).hoehe))));
    QPainter p(&bild);
    StatusPanelMaler::male(p, b, 100);
    return bild;
}

QImage verlauf(bool kompositor) {
    GlasVerlaufBild b;
    b.knoepfe = false;
    b.solide = !kompositor;
    b.werte = {12345, 5399, 12, 321};
    b.eintraege = {
        verlaufBeispiel("Diktat", "Können wir den Termin auf Dienstag verschieben?",
                        QStringLiteral("können wir den termin äh auf dienstag verschieben"), 13,
                        58),
        verlaufBeispiel("Bearbeitung", "Sehr geehrte Frau Weber, vielen Dank für Ihre Nachricht.",
                        std::nullopt, 9, 30),
    };
    QImage bild = leer(GlasVerlaufMaler::fenster);
    QPainter p(&bild);
    GlasVerlaufMaler::male(p, b);
    return bild;
}

class DesktopBilder : public ::testing::Test {
protected:
    DesktopBilder()
        : palette_(QApplication::palette())
        , stil_(QApplication::style()->name()) {
        Texte::setzeSprache(QStringLiteral("de"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Palette::wendeAn();
        SchluesselTresor::installiere(std::make_unique<FakeGeheimnisSpeicher>());
    }
    ~DesktopBilder() override {
        SchluesselTresor::installiere(nullptr);
        QApplication::setPalette(palette_);
        QApplication::setStyle(stil_);
        QLocale::setDefault(locale_);
        Texte::setzeSprache(sprache_);
    }

    // The settings window as the program shows it: glass when a compositor runs (the
    // setting on), else opaque.
    QImage einstellungen(bool kompositor) {
        auto speicher = Speicher::imSpeicher();
        Einstellungen(speicher).setze(Einst::glasEffektAktiv, kompositor);
        SettingsModel model(speicher, nullptr, [] { return false; });
        Konto konto({std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                     [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                     nullptr,
                     {}});
        SettingsView view(model, konto, [] {}, {});
        view.waehle(Kategorie::verhalten);
        view.resize(900, 640);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
        QCoreApplication::processEvents();
        QImage bild = leer(view.size());
        view.render(&bild, QPoint(), QRegion(), QWidget::DrawChildren);
        view.hide();
        return bild;
    }

    void pruefe(const QImage& bild, const QString& name) {
        SCOPED_TRACE(name.toStdString());
        const auto v = BildVergleich::pruefe(bild, name);
        EXPECT_TRUE(v.gleich) << v.meldung.toStdString();
    }

private:
    QPalette palette_;
    QString stil_;
    QLocale locale_;
    QString sprache_ = Texte::sprache();
};

TEST_F(DesktopBilder, HellUndDunkelMitUndOhneKompositor) {
    for (const bool kompositor : {true, false}) {
        const std::pair<const char*, QImage> flaechen[] = {
            {"statuspanel", statusPanel(kompositor)},
            {"verlauf", verlauf(kompositor)},
            {"einstellungen", einstellungen(kompositor)},
        };
        for (const auto& [flaeche, fenster] : flaechen)
            for (const Desktop& d : desktops)
                pruefe(aufDesktop(fenster, d),
                       QStringLiteral("desktop-%1-%2-%3")
                           .arg(QLatin1String(flaeche), QLatin1String(d.name),
                                kompositor ? QStringLiteral("glas") : QStringLiteral("solide")));
    }
}

} // namespace
