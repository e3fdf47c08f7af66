#include "Fakes/FakeBarrierefreiheit.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/EchterFremdzugriff.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/X11Test.h"
#include "Hilfen/Xclip.h"
#include "Vokami/Fremdzugriff/Aktionen.h"
#include "Vokami/Fremdzugriff/TextInserter.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
QByteArray png() {
    QImage bild(16, 8, QImage::Format_RGB32);
    bild.fill(QColor(10, 200, 30));
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return daten;
}

class AblageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(senke.laeuft());
        ASSERT_TRUE(senke.aktiviere());
    }
    Tastenergebnis fuegeEin(const QString& text) {
        return warteAufAufgabe(TextInserter::fuegeEin(z, text, false, false))
            .value_or(Tastenergebnis{false, 0, "Zeitablauf"});
    }
    // Every pending restore has run (the clipboard is back or left to the user).
    bool zurueckgegeben() {
        return warteBis([&] { return echt.leihe.ausstehend() == 0; }, 5000);
    }
    QString ablage() { return QString::fromUtf8(Xclip::lies()); }
    // Another program copies; returns once this process has noticed.
    bool kopiere(const QByteArray& daten, const QString& ziel = QStringLiteral("UTF8_STRING")) {
        const quint64 stand = echt.ablage.stand();
        return Xclip::setze(daten, ziel) && warteBis([&] { return echt.ablage.stand() != stand; });
    }

    FakeBarrierefreiheit ax;
    EchterFremdzugriff echt{ax};
    Fremdzugriff& z = echt.zugriff;
    QtSenkeProzess senke{QtSenkeProzess::Art::zeile};
};
} // namespace

TEST_F(AblageTest, EinfuegenUndDieAlteAblageKommtZurueck) {
    ASSERT_TRUE(kopiere("vorher"));
    const auto r = fuegeEin(u"Diktat mit Ümlaut 👍"_qs);
    EXPECT_TRUE(r.ausgefuehrt) << r.grund.toStdString();
    EXPECT_EQ(r.fenster, senke.fenster());
    EXPECT_TRUE(senke.warteAufText(u"Diktat mit Ümlaut 👍"_qs)) << senke.text().toStdString();
    ASSERT_TRUE(zurueckgegeben());
    EXPECT_EQ(ablage(), "vorher");
}

// A paste is done once the target fetched our text; a fetch by another program is seen
// (after it was answered), a look at the list of formats is none.
TEST_F(AblageTest, AbrufDesZielsBeendetDasEinfuegen) {
    const quint64 vorher = echt.ablage.abrufe();
    ASSERT_TRUE(fuegeEin(QStringLiteral("geholt")).ausgefuehrt);
    EXPECT_GT(echt.ablage.abrufe(), vorher);
    EXPECT_TRUE(senke.warteAufText(QStringLiteral("geholt")));
    ASSERT_TRUE(zurueckgegeben());

    echt.ablage.setzeText(QStringLiteral("unser"));
    const auto abgerufen = echt.ablage.abgerufenNach(echt.ablage.abrufe());
    ASSERT_TRUE(Xclip::ziele().contains(QStringLiteral("UTF8_STRING")));
    EXPECT_FALSE(abgerufen.erfuellt());
    EXPECT_EQ(ablage(), "unser");
    EXPECT_TRUE(warteBis([&] { return abgerufen.erfuellt(); }));
    EXPECT_EQ(abgerufen.wert(), true);
}

TEST_F(AblageTest, KopieDesNutzersDazwischenUeberlebt) {
    ASSERT_TRUE(kopiere("vorher"));
    EXPECT_TRUE(fuegeEin("Diktat").ausgefuehrt);
    ASSERT_TRUE(senke.warteAufText("Diktat"));
    ASSERT_TRUE(kopiere("vom Nutzer"));
    ASSERT_TRUE(zurueckgegeben());
    EXPECT_EQ(ablage(), "vom Nutzer");
}

TEST_F(AblageTest, BildInDerAblageUeberlebt) {
    const QByteArray bild = png();
    ASSERT_TRUE(kopiere(bild, "image/png"));
    EXPECT_TRUE(fuegeEin("Diktat").ausgefuehrt);
    ASSERT_TRUE(senke.warteAufText("Diktat"));
    ASSERT_TRUE(zurueckgegeben());
    EXPECT_TRUE(Xclip::ziele().contains("image/png")) << Xclip::ziele().join(' ').toStdString();
    EXPECT_EQ(Xclip::lies("image/png"), bild);
}

TEST_F(AblageTest, UeberlappendeEinfuegungenStellenDasOriginalWiederHer) {
    ASSERT_TRUE(kopiere("Original"));
    EXPECT_TRUE(fuegeEin("eins ").ausgefuehrt);
    ASSERT_TRUE(senke.warteAufText("eins ")); // the application has read the clipboard
    EXPECT_EQ(echt.leihe.ausstehend(), 1);    // but its restore is still pending
    EXPECT_TRUE(fuegeEin("zwei").ausgefuehrt);
    EXPECT_TRUE(senke.warteAufText("eins zwei")) << senke.text().toStdString();
    ASSERT_TRUE(zurueckgegeben());
    EXPECT_EQ(ablage(), "Original");
}

TEST_F(AblageTest, AuswahlKopierenLaesstDieAblageWieSieWar) {
    ASSERT_TRUE(senke.setze("Hallo schöne Welt"));
    ASSERT_TRUE(senke.waehle(6, 5));
    for (const QByteArray& ziel : {QByteArray("UTF8_STRING"), QByteArray("image/png")}) {
        SCOPED_TRACE(ziel.constData());
        const QByteArray vorher = ziel == "image/png" ? png() : QByteArray("vorher");
        ASSERT_TRUE(kopiere(vorher, ziel));
        EXPECT_EQ(warteAufAufgabe(Aktionen::auswahlText(z, 3s)), u"schöne"_qs.left(5));
        EXPECT_EQ(Xclip::lies(ziel), vorher);
    }
}

TEST_F(AblageTest, OhneAuswahlLeerUndAblageUnberuehrt) {
    ASSERT_TRUE(senke.setze("nichts markiert"));
    ASSERT_TRUE(kopiere("vorher"));
    EXPECT_EQ(warteAufAufgabe(Aktionen::auswahlText(z, 300ms)), QString());
    EXPECT_FALSE(echt.ablage.gehoertUns()); // xclip still owns it: we never took it
    EXPECT_EQ(ablage(), "vorher");
}
