#include "Vokami/Agent/BestaetigungController.h"
#include "Hilfen/Warten.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One question as a running task; its answer lands in `antwort`.
struct Frage {
    std::optional<bool> antwort;
    int antworten = 0;
    QCoro::Task<> aufgabe;
    Frage(BestaetigungController& c, Bestaetigungsfrage f)
        : aufgabe(c.frage(std::move(f)).then([this](bool a) {
            antwort = a;
            ++antworten;
        })) {}
};

BestaetigungPanel* wartePanel(BestaetigungController& c) {
    warteBis([&] { return c.panel() != nullptr; }, 2000);
    return c.panel();
}

} // namespace

TEST(BestaetigungController, EinKlickEineAntwort) {
    BestaetigungController c;
    Frage f(c, Bestaetigungsfrage("Datei überschreiben: „a.txt“?"));
    BestaetigungPanel* p = wartePanel(c);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->testAttribute(Qt::WA_ShowWithoutActivating));
    // The keyboard answers nothing.
    QTest::keyClick(p, Qt::Key_Return);
    QTest::keyClick(p, Qt::Key_Escape);
    warteBis([] { return false; }, 50);
    EXPECT_FALSE(f.antwort.has_value());

    QTest::mouseClick(p->okKnopf(), Qt::LeftButton);
    QTest::mouseClick(p->okKnopf(), Qt::LeftButton);
    QTest::mouseClick(p->abbrechenKnopf(), Qt::LeftButton);
    EXPECT_EQ(c.panel(), nullptr); // the fade-out has begun
    ASSERT_TRUE(warteBis([&] { return f.antwort.has_value(); }));
    warteBis([] { return false; }, 50);
    EXPECT_EQ(f.antwort, true);
    EXPECT_EQ(f.antworten, 1);
}

// A second question waits until the first is answered; each gets its own answer.
TEST(BestaetigungController, ZweiteFrageWartet) {
    BestaetigungController c;
    Frage a(c, Bestaetigungsfrage("erste"));
    Frage b(c, Bestaetigungsfrage("zweite"));
    BestaetigungPanel* p = wartePanel(c);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->findChild<QLabel*>("frage")->text(), "erste");
    EXPECT_EQ(c.offen(), 2);
    QTest::mouseClick(p->abbrechenKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return c.panel() != nullptr; }));
    EXPECT_EQ(c.panel()->findChild<QLabel*>("frage")->text(), "zweite");
    QTest::mouseClick(c.panel()->okKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return b.antwort.has_value(); }));
    EXPECT_EQ(a.antwort, false);
    EXPECT_EQ(b.antwort, true);
}

// The card grows with its question up to the cap, then scrolls; commands show apart in a
// monospaced block, and hidden characters become visible.
TEST(BestaetigungController, GroesseBlockUndSichtbareZeichen) {
    const QString befehl = QString("rm -rf ~/alt") + QChar(0x202E) + "gpj.sh" + QChar(0x1B);
    BestaetigungPanel kurz(Bestaetigungsfrage("Kurz?"));
    BestaetigungPanel mittel(Bestaetigungsfrage("Shell-Befehl ausführen:", befehl));
    BestaetigungPanel lang(Bestaetigungsfrage(QString("Sehr lang. ").repeated(400)));
    EXPECT_EQ(kurz.width(), BestaetigungPanel::breite);
    EXPECT_LT(kurz.height(), mittel.height());
    EXPECT_EQ(lang.height(), BestaetigungPanel::maxHoehe);
    lang.show();
    QApplication::processEvents();
    EXPECT_GT(lang.bereich()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(kurz.findChild<QLabel*>("block"), nullptr);

    const QLabel* block = mittel.findChild<QLabel*>("block");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->textFormat(), Qt::PlainText);
    EXPECT_EQ(block->font().family(), "DejaVu Sans Mono");
    EXPECT_EQ(block->text(), "rm -rf ~/alt⟨U+202E⟩gpj.sh␛");
    const QLabel* frage = mittel.findChild<QLabel*>("frage");
    EXPECT_EQ(frage->textFormat(), Qt::PlainText);
    BestaetigungPanel html(Bestaetigungsfrage("<b>fett</b>"));
    EXPECT_EQ(html.findChild<QLabel*>("frage")->textFormat(), Qt::PlainText);
}

TEST(BestaetigungController, OhneControllerHeisstNein) {
    auto c = std::make_unique<BestaetigungController>();
    Frage a(*c, Bestaetigungsfrage("eins"));
    Frage b(*c, Bestaetigungsfrage("zwei"));
    ASSERT_NE(wartePanel(*c), nullptr);
    c.reset();
    ASSERT_TRUE(warteBis([&] { return a.antwort.has_value() && b.antwort.has_value(); }));
    EXPECT_EQ(a.antwort, false);
    EXPECT_EQ(b.antwort, false);
}
