// The status panel as a user meets it: a click on the tray icon opens it, a second click
// closes it, a third opens a new one with the state of that moment; its copy button
// leaves exactly the text on the clipboard and its switches write their settings.
#include "Hilfen/Warten.h"
#include "Hilfen/Xclip.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Koordinator/Trayicon.h"
#include "Vokami/Panels/StatusPanelView.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

namespace {

class StatusPanelTray : public ::testing::Test {
protected:
    void SetUp() override {
        trayer.start(QStringLiteral("trayer"),
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("right"), QStringLiteral("--height"), QStringLiteral("24"),
                      QStringLiteral("--widthtype"), QStringLiteral("request")});
        ASSERT_TRUE(trayer.waitForStarted(5000)) << "trayer fehlt (scripts/install-deps --tests)";
        ASSERT_TRUE(warteBis([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));

        tray.baueStatusPanel = [this] {
            auto p = std::make_unique<StatusPanelView>(verlauf, statistik, zustand,
                                                       QStringLiteral("Linke Strg"),
                                                       QStringLiteral("Rechte Strg"), speicher);
            p->setzeSolide(true);
            p->aufKopieren = [](const QString& text) {
                auto* d = new QMimeData;
                d->setText(text);
                QGuiApplication::clipboard()->setMimeData(d);
            };
            ++geoeffnet;
            return p;
        };
        tray.aktualisiereMenuIcon(true);
        tray.zeige();
        ASSERT_TRUE(warteBis([this] { return !tray.geometrie().isEmpty(); }, 10000));
    }
    void TearDown() override {
        trayer.terminate();
        trayer.waitForFinished(3000);
    }

    bool panelOffen() const { return tray.panel() && tray.panel()->isVisible(); }
    // The tray host may still be embedding the icon when it first reports its place: a
    // click that lands too early is repeated, as a user would. Each click gets long enough
    // to open the panel on a loaded machine: a repeat while it opens would close it again.
    bool oeffneMitKlick() {
        for (int versuch = 0; versuch < 5; ++versuch) {
            if (!Xdotool::klicke(tray.geometrie().center())) return false;
            if (warteBis([this] { return panelOffen(); }, 15000)) return true;
            warteBis([] { return false; }, 400);
        }
        return false;
    }
    QPoint aufPanel(StatusPanelZiel z) const {
        return tray.panel()->mapToGlobal(tray.panel()->rechteck(z).center().toPoint());
    }

    QProcess trayer;
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    VerlaufStore verlauf{speicher};
    StatistikSpeicher statistik{speicher, StatistikSpeicher::Rolle::erfassend};
    AppZustand zustand = AppZustand::idle;
    int geoeffnet = 0;
    Trayicon tray;
};

TEST_F(StatusPanelTray, KlickOeffnetZweiterSchliesstDritterZeigtDenNeuenZustand) {
    const QPoint symbol = tray.geometrie().center();
    ASSERT_TRUE(oeffneMitKlick());
    EXPECT_EQ(tray.panel()->bild().zustand, AppZustand::idle);
    // The panel hangs below the icon at the top edge.
    EXPECT_GE(tray.panel()->geometry().top(), tray.geometrie().bottom());

    ASSERT_TRUE(Xdotool::klicke(symbol));
    ASSERT_TRUE(warteBis([this] { return !tray.panel(); }));
    // The click that closed the popup must not open a new one behind it.
    warteBis([] { return false; }, 600);
    EXPECT_FALSE(tray.panel());

    zustand = AppZustand::aufnehmend;
    ASSERT_TRUE(oeffneMitKlick());
    EXPECT_EQ(tray.panel()->bild().zustand, AppZustand::aufnehmend);
    EXPECT_GE(geoeffnet, 2);
}

TEST_F(StatusPanelTray, KopierenUndSchalter) {
    // A text the clipboard must keep byte for byte, line break and all.
    const QString text = QStringLiteral("Grüße an „alle“ —\nzweite Zeile ✓");
    verlauf.hinzufuegen(QStringLiteral("Diktat"), text);
    ASSERT_TRUE(Xclip::setze("alter Inhalt"));
    ASSERT_TRUE(oeffneMitKlick());
    // Let the popup settle under the pointer before clicking inside it.
    warteBis([] { return false; }, 300);

    ASSERT_TRUE(Xdotool::klicke(aufPanel(StatusPanelZiel::kopieren0)));
    bool ok = false;
    QByteArray inhalt;
    EXPECT_TRUE(warteBis(
        [&] {
            inhalt = Xclip::lies(QStringLiteral("UTF8_STRING"), &ok);
            return ok && inhalt == text.toUtf8();
        },
        5000))
        << inhalt.toStdString();
    EXPECT_TRUE(panelOffen()); // copying leaves the panel open

    ASSERT_TRUE(Xdotool::klicke(aufPanel(StatusPanelZiel::fast)));
    EXPECT_TRUE(warteBis([this] {
        return speicher->boolObjekt(QStringLiteral("dsgvoModus")) == std::optional<bool>(false);
    }));
    ASSERT_TRUE(Xdotool::klicke(aufPanel(StatusPanelZiel::solide)));
    EXPECT_TRUE(warteBis([this] {
        return speicher->boolObjekt(QStringLiteral("glasEffektAktiv")) ==
               std::optional<bool>(false);
    }));
    EXPECT_FALSE(tray.panel()->bild().glas);
}

// A refused backend address is named where the user looks: a warning line in the panel,
// drawn on the screen, above everything else and below the head.
TEST_F(StatusPanelTray, AbgelehnteAdresseSteht) {
    const QPoint symbol = tray.geometrie().center();
    ASSERT_TRUE(oeffneMitKlick());
    const QSize ohne = tray.panel()->size();
    ASSERT_TRUE(tray.panel()->bild().hinweise.isEmpty());
    ASSERT_TRUE(Xdotool::klicke(symbol));
    ASSERT_TRUE(warteBis([this] { return !tray.panel(); }));
    warteBis([] { return false; }, 600);

    Einstellungen(speicher).setze(Einst::proxyURL,
                                  QStringLiteral("http://backend.example:8080/v1"));
    ASSERT_TRUE(oeffneMitKlick());
    const QStringList hinweise = tray.panel()->bild().hinweise;
    ASSERT_EQ(hinweise.size(), 1);
    EXPECT_TRUE(hinweise[0].contains(QStringLiteral("http://backend.example:8080/v1")))
        << hinweise[0].toStdString();
    EXPECT_GT(tray.panel()->height(), ohne.height());
    // The warning's amber between the head and the first section, as the screen shows it.
    warteBis([] { return false; }, 300);
    const QRect panel = tray.panel()->geometry();
    const QImage bild = QGuiApplication::primaryScreen()
                            ->grabWindow(0, panel.x(), panel.y(), panel.width(), 110)
                            .toImage();
    int amber = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor f = bild.pixelColor(x, y);
            if (f.red() > 180 && f.green() > 120 && f.green() < 210 && f.blue() < 120) ++amber;
        }
    EXPECT_GT(amber, 20);
}

} // namespace
