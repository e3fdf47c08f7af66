#include "Fakes/FakeBarrierefreiheit.h"
#include "Fakes/FakePlaner.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/EchterFremdzugriff.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/X11Test.h"
#include "Hilfen/Xclip.h"
#include "Vokami/Fremdzugriff/Aktionen.h"
#include "Vokami/Fremdzugriff/TextInserter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <optional>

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
    Tastenergebnis fuegeEin(const QString& text, Fremdzugriff* zugriff = nullptr) {
        return warteAufAufgabe(TextInserter::fuegeEin(zugriff ? *zugriff : z, text, false, false),
                               30000)
            .value_or(Tastenergebnis{false, 0, "Zeitablauf"});
    }
    // Every pending restore has run (the clipboard is back or left to the user).
    bool zurueckgegeben() {
        return warteBis([&] { return echt.leihe.ausstehend() == 0; }, 30000);
    }
    QString ablage() { return QString::fromUtf8(Xclip::lies()); }
    // Another program copies; returns once this process has noticed.
    bool kopiere(const QByteArray& daten, const QString& ziel = QStringLiteral("UTF8_STRING")) {
        const quint64 stand = echt.ablage.stand();
        return Xclip::setze(daten, ziel) &&
               warteBis([&] { return echt.ablage.stand() != stand; }, 30000);
    }

    FakeBarrierefreiheit ax;
    EchterFremdzugriff echt{ax};
    Fremdzugriff& z = echt.zugriff;
    // The same services on a fake clock: the paste's limit and the clipboard's return run
    // only when the test moves it, not when a busy machine happens to be slow.
    FakePlaner uhr;
    Fremdzugriff mitUhr{echt.injektor, echt.ablage, echt.leihe, echt.front,
                        echt.foto,     ax,          uhr,        &echt.kontext};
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

// A paste is done once the target fetched our text, however long that takes; a target that
// never fetches holds it up only until the paste's own limit, and our text stays on the
// clipboard for it until the loan's end. The target holds its Ctrl+V back until the test
// lets it paste, and the paste's clock is a fake one that moves only when the test says:
// what ends the paste is known, whatever the machine's load.
TEST_F(AblageTest, AbrufDesZielsBeendetDasEinfuegen) {
    ASSERT_TRUE(kopiere("vorher"));
    senke.fuegeSpaetEin();
    for (const bool holtAb : {true, false}) {
        SCOPED_TRACE(holtAb ? "das Ziel holt ab" : "das Ziel holt erst nach der Frist ab");
        const QString text = holtAb ? QStringLiteral("geholt ") : QStringLiteral("spaet");
        const quint64 vorher = echt.ablage.abrufe();
        std::optional<Tastenergebnis> r;
        auto aufgabe =
            TextInserter::fuegeEin(mitUhr, text, false, false).then([&](Tastenergebnis e) {
                r = std::move(e);
            });
        ASSERT_TRUE(senke.warteAufTasteV());
        // Both steps are planned, the clipboard's return and the paste's limit: the paste
        // waits for the fetch.
        ASSERT_TRUE(warteBis([&] { return uhr.ausstehend() == 2; }, 30000));
        EXPECT_FALSE(r.has_value());
        if (holtAb) {
            senke.einfuegen();
            ASSERT_TRUE(warteBis([&] { return echt.ablage.abrufe() > vorher; }, 30000));
            // Seen the fetch, the paste ends with the next turn of the event loop.
            QCoreApplication::sendPostedEvents();
            ASSERT_TRUE(r.has_value());
        } else {
            // Short of the clipboard's return, the limit has passed.
            uhr.vorspulen(599);
            QCoreApplication::sendPostedEvents();
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(echt.ablage.abrufe(), vorher);
            EXPECT_EQ(echt.leihe.ausstehend(), 1);
            // The late target still finds our text.
            senke.einfuegen();
        }
        EXPECT_TRUE(r->ausgefuehrt) << r->grund.toStdString();
        EXPECT_TRUE(senke.warteAufText(holtAb ? u"geholt "_qs : u"geholt spaet"_qs))
            << senke.text().toStdString();
        // The user's content comes back after the fetch.
        uhr.vorspulen(20000);
        ASSERT_TRUE(zurueckgegeben());
        EXPECT_EQ(ablage(), "vorher");
    }
}

// A fetch by another program is seen (after it was answered); a look at the list of formats
// is none, and neither is a request for a format we do not hold, which a text view makes
// before it asks for the text.
TEST_F(AblageTest, NurEinAbrufDesTextesZaehlt) {
    echt.ablage.setzeText(QStringLiteral("unser"));
    const auto abgerufen = echt.ablage.abgerufenNach(echt.ablage.abrufe());
    ASSERT_TRUE(Xclip::ziele().contains(QStringLiteral("UTF8_STRING")));
    for (const char* fremd : {"GTK_TEXT_BUFFER_CONTENTS", "text/html"})
        EXPECT_TRUE(Xclip::lies(QString::fromLatin1(fremd)).isEmpty()) << fremd;
    EXPECT_FALSE(abgerufen.erfuellt());
    EXPECT_EQ(ablage(), "unser");
    EXPECT_TRUE(warteBis([&] { return abgerufen.erfuellt(); }));
    EXPECT_EQ(abgerufen.wert(), true);
}

TEST_F(AblageTest, KopieDesNutzersDazwischenUeberlebt) {
    ASSERT_TRUE(kopiere("vorher"));
    EXPECT_TRUE(fuegeEin("Diktat", &mitUhr).ausgefuehrt);
    ASSERT_TRUE(senke.warteAufText("Diktat"));
    // The user copies before the clipboard's return is due, however long the copy took.
    ASSERT_TRUE(kopiere("vom Nutzer"));
    EXPECT_EQ(echt.leihe.ausstehend(), 1);
    uhr.vorspulen(20000);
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
    EXPECT_TRUE(fuegeEin("eins ", &mitUhr).ausgefuehrt);
    ASSERT_TRUE(senke.warteAufText("eins ")); // the application has read the clipboard
    EXPECT_EQ(echt.leihe.ausstehend(), 1);    // but its restore is still pending
    EXPECT_TRUE(fuegeEin("zwei", &mitUhr).ausgefuehrt);
    EXPECT_TRUE(senke.warteAufText("eins zwei")) << senke.text().toStdString();
    uhr.vorspulen(20000);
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
        // The copy is awaited for as long as a busy machine may take; it ends when it comes.
        EXPECT_EQ(warteAufAufgabe(Aktionen::auswahlText(z, 30s), 60000), u"schöne"_qs.left(5));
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
