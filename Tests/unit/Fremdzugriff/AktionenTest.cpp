/*
 * Checks the actions on the foreign application: copying its selection with a simulated key press,
 * photographing its window and packing the picture as JPEG. The copy goes through the clipboard,
 * so the former content has to be back when the text is returned. Fakes stand in for keyboard,
 * clipboard, window list and camera and record what they were asked.
 */
#include "Vokami/Fremdzugriff/Aktionen.h"
#include "Fakes/FakeFremdzugriff.h"
#include "Hilfen/Ablauf.h"
#include "Hilfen/AufgabeWarten.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
AblageInhalt bild() {
    AblageInhalt i;
    i.formate = {{"image/png", QByteArray("\x89PNG", 4)}};
    return i;
}

// The defaults put windows in the same process with the same class, so tests vary only the id and
// the frame.
FrontFenster fenster(quint64 id, QRect rahmen, qint64 pid = 7, const QString& klasse = "Kate") {
    FrontFenster f;
    f.fenster = id;
    f.rahmen = rahmen;
    f.pid = pid;
    f.klasse = klasse;
    f.sichtbar = true;
    return f;
}

// Random pixels hardly compress, which makes the JPEG large enough to pass the size limit.
QImage rauschen(QSize groesse) {
    QImage b(groesse, QImage::Format_RGB32);
    auto* zufall = QRandomGenerator::global();
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setPixel(x, y, zufall->generate());
    return b;
}
} // namespace

TEST(Aktionen, AuswahlKopierenStelltAlleFormateWiederHer) {
    FakeFremdzugriff f;
    f.ablage.fremdKopiert(bild());
    // Plays the application: the copy key makes it put its selection on the clipboard, as a
    // foreign copy and not as one of our own writes.
    f.injektor.antwort = [&](const Tastenauftrag& a) {
        EXPECT_EQ(a.akkord, Tastenauftrag::Akkord::kopieren);
        f.ablage.fremdKopiert(AblageInhalt::ausText("markiert"));
        return Tastenergebnis{true, 0x100, {}};
    };
    EXPECT_EQ(*laufeAus(Aktionen::auswahlText(f.zugriff), f.planer), "markiert");
    EXPECT_EQ(f.ablage.inhalt, bild());
}

// The injector has no answer set, so the clipboard never changes. After 140 on the fake clock the
// wait ends with an empty text, and nothing is written back because nothing was replaced.
TEST(Aktionen, OhneAuswahlLeerUndAblageUnberuehrt) {
    for (bool mitInhalt : {true, false}) {
        FakeFremdzugriff f;
        if (mitInhalt) f.ablage.fremdKopiert(AblageInhalt::ausText("vorher"));
        EXPECT_EQ(*laufeAus(Aktionen::auswahlText(f.zugriff), f.planer), "");
        EXPECT_EQ(f.ablage.geschrieben, 0);
        EXPECT_EQ(f.ablage.text(), mitInhalt ? "vorher" : "");
        EXPECT_EQ(f.planer.jetzt(), 140);
    }
}

TEST(Aktionen, TerminalsKopierenMitUmschaltOderGarNicht) {
    FakeFremdzugriff f;
    // Konsole gets the terminal's own copy chord; the plain one is kept for other applications.
    f.front.vorn = fenster(1, {}, 7, "konsole");
    Aktionen::simuliereCmdC(f.zugriff);
    ASSERT_EQ(f.injektor.auftraege.size(), 1u);
    EXPECT_EQ(f.injektor.auftraege[0].akkord, Tastenauftrag::Akkord::kopierenTerminal);
    f.front.vorn = fenster(1, {}, 7, "XTerm"); // Ctrl+C would interrupt the program
    EXPECT_FALSE(Aktionen::simuliereCmdC(f.zugriff).wert()->ausgefuehrt);
    // Still one order, the one from Konsole: for XTerm no key was sent at all.
    EXPECT_EQ(f.injektor.auftraege.size(), 1u);
}

TEST(Aktionen, ScreenshotNimmtDasGroessteFensterSonstDenBildschirm) {
    struct Fall {
        const char* name;
        std::vector<FrontFenster> fenster;
        quint64 erwartet;
    };
    // Area decides: 800 by 600 beats 300 by 200, and 400 by 300 ties with 300 by 400, where the
    // first in the list stays. A window 50 wide is passed over despite its height. An expected 0
    // stands for the whole screen.
    const Fall faelle[] = {
        {"groesstes", {fenster(1, {0, 0, 300, 200}), fenster(2, {0, 0, 800, 600})}, 2},
        {"gleich gross: das erste",
         {fenster(3, {0, 0, 400, 300}), fenster(4, {9, 9, 300, 400})},
         3},
        {"zu schmal", {fenster(5, {0, 0, 50, 900})}, 0},
        {"keine Front", {}, 0},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        FakeFremdzugriff f;
        f.front.alle = fall.fenster;
        if (!fall.fenster.empty()) f.front.vorn = fall.fenster.front();
        f.foto.schirm = QImage(10, 10, QImage::Format_RGB32);
        // Every window and the screen have a picture, so a wrong choice would still succeed and
        // shows only in the list of requested ids.
        for (const auto& w : fall.fenster)
            f.foto.fensterBilder[w.fenster] = QImage(10, 10, QImage::Format_RGB32);
        const auto bild = warteAufAufgabe(Aktionen::screenshot(f.zugriff));
        ASSERT_TRUE(bild.has_value());
        EXPECT_FALSE(bild->isNull());
        EXPECT_EQ(f.foto.gefragt, std::vector<quint64>{fall.erwartet});
    }
}

TEST(Aktionen, ScreenshotFehlerWirdGeloggt) {
    FakeFremdzugriff f;
    const qint64 log = loggroesse();
    // The fake has no pictures here. The task still finishes, with a null image instead of a
    // missing result, and the reason goes to the log.
    const auto bild = warteAufAufgabe(Aktionen::screenshot(f.zugriff));
    ASSERT_TRUE(bild.has_value());
    EXPECT_TRUE(bild->isNull());
    EXPECT_EQ(neueLogzeilen(log), QStringList{"FEHLER: Bildschirmfoto-Fehler: kein Bildschirm"});
}

TEST(Aktionen, KompaktesJpegAbAchttausendBytes) {
    // A single colour compresses to far less than the limit, so no JPEG is returned for it.
    QImage flach(200, 100, QImage::Format_RGB32);
    flach.fill(Qt::red);
    EXPECT_FALSE(Aktionen::kompakt(flach));
    const QImage bunt = rauschen({400, 300});
    const auto jpeg = Aktionen::kompakt(bunt);
    ASSERT_TRUE(jpeg);
    EXPECT_GE(jpeg->size(), 8000);
    // QBuffer wants a non-const array, but the reader only reads from it. Decoding again proves
    // that the bytes are a real JPEG and that the picture kept its size.
    QBuffer puffer(const_cast<QByteArray*>(&*jpeg));
    QImageReader leser(&puffer, "jpeg");
    EXPECT_EQ(leser.read().size(), QSize(400, 300));
}
