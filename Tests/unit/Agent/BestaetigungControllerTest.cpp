#include "Vokami/Agent/BestaetigungController.h"
#include "Fakes/FakeKompositor.h"
#include "Fakes/FakePlaner.h"
#include "Hilfen/Warten.h"
#include "Vokami/Render/Textpruefung.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <stop_token>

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
    warteBis([&] { return c.panel() != nullptr; }, 60000);
    return c.panel();
}

} // namespace

TEST(BestaetigungController, EinKlickEineAntwort) {
    FakePlaner planer;
    BestaetigungController c(&planer);
    Frage f(c, Bestaetigungsfrage("Datei überschreiben: „a.txt“?"));
    BestaetigungPanel* p = wartePanel(c);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->testAttribute(Qt::WA_ShowWithoutActivating));
    planer.vorspulen(BestaetigungPanel::scharfMs);
    ASSERT_TRUE(p->scharf());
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
    FakePlaner planer;
    BestaetigungController c(&planer);
    Frage a(c, Bestaetigungsfrage("erste"));
    Frage b(c, Bestaetigungsfrage("zweite"));
    BestaetigungPanel* p = wartePanel(c);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->findChild<QLabel*>("frage")->text(), "erste");
    EXPECT_EQ(c.offen(), 2);
    planer.vorspulen(BestaetigungPanel::scharfMs);
    QTest::mouseClick(p->abbrechenKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return c.panel() != nullptr; }));
    EXPECT_EQ(c.panel()->findChild<QLabel*>("frage")->text(), "zweite");
    // The next question arms anew: the time the first one was up does not count.
    EXPECT_FALSE(c.panel()->scharf());
    QTest::mouseClick(c.panel()->okKnopf(), Qt::LeftButton);
    EXPECT_EQ(c.offen(), 1);
    planer.vorspulen(BestaetigungPanel::scharfMs);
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
    EXPECT_EQ(block->text(), "rm -rf ~/alt⟨U+202E⟩gpj.sh⟨U+001B⟩");
    const QLabel* frage = mittel.findChild<QLabel*>("frage");
    EXPECT_EQ(frage->textFormat(), Qt::PlainText);
    BestaetigungPanel html(Bestaetigungsfrage("<b>fett</b>"));
    EXPECT_EQ(html.findChild<QLabel*>("frage")->textFormat(), Qt::PlainText);
}

// A word wider than the card (a long token, a long file name) breaks inside: nothing runs
// out of the card, where its end and what follows it on the line would never be in view.
TEST(BestaetigungController, UeberlangeWorteBrechenInnerhalbDerKarte) {
    const QString wort = QString(300, u'a');
    BestaetigungPanel p(Bestaetigungsfrage("Datei " + QString(200, u'b') + ".txt löschen?",
                                           "echo " + wort + ";rm -rf ~/Dokumente\nkurz"));
    p.show();
    QApplication::processEvents();
    const int sichtbar = p.bereich()->viewport()->width();
    EXPECT_LE(p.bereich()->widget()->width(), sichtbar);
    for (const char* name : {"frage", "block"}) {
        SCOPED_TRACE(name);
        const QLabel* l = p.findChild<QLabel*>(name);
        ASSERT_NE(l, nullptr);
        EXPECT_LE(l->minimumSizeHint().width(), sichtbar);
        EXPECT_LE(l->geometry().right(), sichtbar);
    }
    // The text stays as it is; every painted line fits the card.
    EXPECT_EQ(p.findChild<QLabel*>("block")->text(), "echo " + wort + ";rm -rf ~/Dokumente↵\nkurz");
    QList<Textpruefung::Lauf> gemalt;
    for (const Textpruefung::Befund& b : Textpruefung::pruefe(p, &gemalt))
        EXPECT_NE(b.art, Textpruefung::Befund::Art::abgeschnitten)
            << b.beschreibung().toStdString();
    QString alles;
    for (const Textpruefung::Lauf& l : gemalt)
        if (l.wo.contains("block")) alles += l.text;
    EXPECT_TRUE(alles.contains(QString(40, u'a'))) << alles.toStdString();
    EXPECT_TRUE(alles.contains("kurz"));
}

// At quit every open question is answered no and the panel goes, while the event loop
// still runs to deliver the answers.
TEST(BestaetigungController, BeimBeendenHeisstEsNein) {
    BestaetigungController c;
    Frage a(c, Bestaetigungsfrage("eins"));
    Frage b(c, Bestaetigungsfrage("zwei"));
    QPointer<BestaetigungPanel> p = wartePanel(c);
    ASSERT_NE(p, nullptr);
    c.verneineAlle();
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(c.offen(), 0);
    ASSERT_TRUE(warteBis([&] { return a.antwort.has_value() && b.antwort.has_value(); }));
    EXPECT_EQ(a.antwort, false);
    EXPECT_EQ(b.antwort, false);

    // Quit stops the runs first: the panel of a withdrawn question, still fading out,
    // does not outlive the event loop either.
    std::stop_source lauf;
    Bestaetigungsfrage f("drei");
    f.abbruch = lauf.get_token();
    Frage d(c, f);
    p = wartePanel(c);
    ASSERT_NE(p, nullptr);
    lauf.request_stop();
    ASSERT_NE(p, nullptr);
    c.verneineAlle();
    EXPECT_EQ(p, nullptr);
    ASSERT_TRUE(warteBis([&] { return d.antwort.has_value(); }));
    EXPECT_EQ(d.antwort, false);
}

// A question whose run stops (Escape, quit) is withdrawn: answered no at once, its panel
// closed and deaf to a late click, the next question shown; a question still waiting its
// turn leaves the queue, and one asked for a stopped run shows nothing.
TEST(BestaetigungController, EndeDesLaufsZiehtDieFrageZurueck) {
    FakePlaner planer;
    BestaetigungController c(&planer);
    int gezeigt = 0;
    QObject::connect(&c, &BestaetigungController::panelGezeigt, [&] { ++gezeigt; });
    const auto frage = [](const char* text, const std::stop_source& lauf) {
        Bestaetigungsfrage f(QString::fromUtf8(text));
        f.abbruch = lauf.get_token();
        return f;
    };
    std::stop_source erster, zweiter, dritter;
    Frage a(c, frage("eins", erster));
    Frage b(c, frage("zwei", zweiter));
    Frage d(c, frage("drei", dritter));
    QPointer<BestaetigungPanel> p = wartePanel(c);
    ASSERT_NE(p, nullptr);
    planer.vorspulen(BestaetigungPanel::scharfMs);
    ASSERT_TRUE(p->scharf());

    // Waiting its turn: gone from the queue, the panel on screen stays.
    zweiter.request_stop();
    EXPECT_EQ(c.offen(), 2);
    EXPECT_EQ(c.panel(), p);
    ASSERT_TRUE(warteBis([&] { return b.antwort.has_value(); }));
    EXPECT_EQ(b.antwort, false);

    // On screen: the panel fades out at once and no button answers any more.
    erster.request_stop();
    EXPECT_EQ(c.offen(), 1);
    EXPECT_NE(c.panel(), p);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->abbrechenKnopf()->isEnabled());
    EXPECT_FALSE(p->okKnopf()->isEnabled());
    QTest::mouseClick(p->abbrechenKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return a.antwort.has_value(); }));
    EXPECT_EQ(a.antwort, false);
    EXPECT_EQ(a.antworten, 1);

    // The next question comes up once the old panel has gone.
    ASSERT_TRUE(warteBis([&] { return c.panel() != nullptr; }));
    EXPECT_EQ(c.panel()->findChild<QLabel*>("frage")->text(), "drei");
    EXPECT_TRUE(warteBis([&] { return p == nullptr; }));
    EXPECT_FALSE(d.antwort.has_value());
    EXPECT_EQ(gezeigt, 2);
    dritter.request_stop();
    ASSERT_TRUE(warteBis([&] { return d.antwort.has_value() && c.panel() == nullptr; }));
    EXPECT_EQ(d.antwort, false);

    // Asked for a run that has already stopped: no, and no panel.
    Frage spaet(c, frage("vier", erster));
    ASSERT_TRUE(warteBis([&] { return spaet.antwort.has_value(); }));
    EXPECT_EQ(spaet.antwort, false);
    EXPECT_EQ(c.panel(), nullptr);
    EXPECT_EQ(gezeigt, 2);
    EXPECT_EQ(b.antworten + d.antworten, 2);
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

namespace {
QString langerBefehl() {
    QStringList zeilen;
    for (int i = 1; i <= 60; ++i)
        zeilen << QStringLiteral(": Schritt %1").arg(i);
    zeilen << "rm -rf ~/Dokumente";
    return zeilen.join(u'\n');
}
} // namespace

// OK answers once the end of the command has been in view, however the area got there (a
// jump to the end counts: a scroll-bar drag makes one); the hint shows exactly while OK
// waits for that.
TEST(BestaetigungController, OkSobaldDasEndeZuSehenWar) {
    FakePlaner planer;
    BestaetigungPanel p(Bestaetigungsfrage("Shell-Befehl ausführen:", langerBefehl()),
                        std::make_shared<FakeKompositor>(true), &planer);
    std::optional<bool> antwort;
    p.beiAntwort = [&](bool a) { antwort = a; };
    p.show();
    planer.vorspulen(BestaetigungPanel::scharfMs);
    QScrollBar* leiste = p.bereich()->verticalScrollBar();
    ASSERT_TRUE(warteBis([&] { return leiste->maximum() > 0; }));
    ASSERT_GT(leiste->maximum(), leiste->pageStep()); // a middle between start and end
    EXPECT_FALSE(p.okKnopf()->isEnabled());
    EXPECT_FALSE(p.findChild<QLabel*>("hinweis")->isHidden());
    QTest::mouseClick(p.okKnopf(), Qt::LeftButton);
    EXPECT_FALSE(antwort.has_value());

    leiste->setValue(leiste->maximum() - 1); // one row short of the end
    EXPECT_FALSE(p.ganzGesehen());
    EXPECT_FALSE(p.okKnopf()->isEnabled());
    EXPECT_FALSE(p.findChild<QLabel*>("hinweis")->isHidden());
    leiste->setValue(leiste->maximum());
    EXPECT_TRUE(p.ganzGesehen());
    EXPECT_TRUE(p.okKnopf()->isEnabled());
    EXPECT_TRUE(p.findChild<QLabel*>("hinweis")->isHidden());
    leiste->setValue(0); // once seen stays seen
    EXPECT_TRUE(p.okKnopf()->isEnabled());
    QTest::mouseClick(p.okKnopf(), Qt::LeftButton);
    EXPECT_EQ(antwort, true);

    // What fits needs no scrolling.
    BestaetigungPanel kurz(Bestaetigungsfrage("Kurz?", "ls"), std::make_shared<FakeKompositor>(),
                           &planer);
    kurz.show();
    planer.vorspulen(BestaetigungPanel::scharfMs);
    EXPECT_TRUE(kurz.okKnopf()->isEnabled());
    EXPECT_TRUE(kurz.findChild<QLabel*>("hinweis")->isHidden());
}

// A name with line breaks stays inside its line of the question; the command block keeps
// its own lines and marks where each ends. Every mark is drawn with a glyph the panel's
// fonts have: an empty box would hide what it stands for.
TEST(BestaetigungController, UmbruecheInDerFrageSindZeichen) {
    BestaetigungPanel p(Bestaetigungsfrage(
        "Neue Datei anlegen: „~/a.txt“?\n\n(nur lesen)\r.txt" + QString(70, u' ') + "“?",
        QString("a\tb\nrm -rf ~/Dokumente\n") + QChar(0x200B) + QString(3, QChar(0x3000))));
    // Without the break chances a word wider than the card gets.
    EXPECT_EQ(p.findChild<QLabel*>("frage")->text().remove(QChar(0x200B)),
              "Neue Datei anlegen: „~/a.txt“?↵↵(nur lesen)⟨U+000D⟩.txt" + QString(70, u'·') + "“?");
    EXPECT_EQ(p.findChild<QLabel*>("block")->text(),
              "a⇥b↵\nrm -rf ~/Dokumente↵\n⟨U+200B⟩⟨U+3000×3⟩");
    p.show();
    for (const Textpruefung::Befund& b : Textpruefung::pruefe(p))
        EXPECT_NE(b.art, Textpruefung::Befund::Art::fehlendesZeichen)
            << b.beschreibung().toStdString();
}

// Neither button answers until the panel has been visible for half a second: a click
// meant for what was under the pointer before cannot approve what just appeared. Every
// show arms anew, and a delay planned for an earlier show arms nothing.
TEST(BestaetigungController, KnoepfeErstNachDerFreigabe) {
    FakePlaner planer;
    BestaetigungPanel p(Bestaetigungsfrage("Kurz?", "ls"), std::make_shared<FakeKompositor>(),
                        &planer);
    std::optional<bool> antwort;
    p.beiAntwort = [&](bool a) { antwort = a; };
    p.show();
    ASSERT_TRUE(p.ganzGesehen());
    planer.vorspulen(BestaetigungPanel::scharfMs - 1);
    EXPECT_FALSE(p.scharf());
    EXPECT_FALSE(p.okKnopf()->isEnabled());
    EXPECT_FALSE(p.abbrechenKnopf()->isEnabled());
    QTest::mouseClick(p.okKnopf(), Qt::LeftButton);
    QTest::mouseClick(p.abbrechenKnopf(), Qt::LeftButton);
    EXPECT_FALSE(antwort.has_value());

    p.hide();
    p.show();
    planer.vorspulen(1); // the first show's delay is up: it arms nothing
    EXPECT_FALSE(p.scharf());
    planer.vorspulen(BestaetigungPanel::scharfMs - 2);
    EXPECT_FALSE(p.scharf());
    planer.vorspulen(1);
    EXPECT_TRUE(p.scharf());
    EXPECT_TRUE(p.okKnopf()->isEnabled());
    EXPECT_TRUE(p.abbrechenKnopf()->isEnabled());
    QTest::mouseClick(p.abbrechenKnopf(), Qt::LeftButton);
    EXPECT_EQ(antwort, false);
}

// A question too large to read through is answered no at once, without a panel (laying it
// out would stall the interface); one at the limit is shown.
TEST(BestaetigungController, ZuGrosseFrageOhnePanel) {
    FakePlaner planer;
    BestaetigungController c(&planer);
    int gezeigt = 0;
    QObject::connect(&c, &BestaetigungController::panelGezeigt, [&] { ++gezeigt; });
    // Two bytes per character in UTF-8: the limit counts bytes, not characters.
    const QString grenze(Bestaetigungsfrage::maxBytes / 2 - 1, u'ä'); // with "x?": the limit
    Frage zuGross(c, Bestaetigungsfrage("x?", grenze + "b"));
    ASSERT_TRUE(warteBis([&] { return zuGross.antwort.has_value(); }));
    EXPECT_EQ(zuGross.antwort, false);
    EXPECT_EQ(gezeigt, 0);
    EXPECT_EQ(c.panel(), nullptr);

    Frage passt(c, Bestaetigungsfrage("x?", grenze));
    ASSERT_NE(wartePanel(c), nullptr);
    EXPECT_EQ(gezeigt, 1);
    c.verneineAlle();
    ASSERT_TRUE(warteBis([&] { return passt.antwort.has_value(); }));
}

// The card is rounded: with a compositor its corners are transparent, without one the
// window is clipped to the card.
TEST(BestaetigungController, RundeKarte) {
    BestaetigungPanel glas(Bestaetigungsfrage("Rund?"), std::make_shared<FakeKompositor>(true));
    glas.show();
    EXPECT_FALSE(glas.solide());
    const QImage bild = glas.grab().toImage();
    EXPECT_EQ(qAlpha(bild.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(bild.pixel(bild.width() - 2, bild.height() - 2)), 0);
    EXPECT_GT(qAlpha(bild.pixel(bild.width() / 2, 2)), 200);
    EXPECT_TRUE(glas.mask().isEmpty());

    BestaetigungPanel solide(Bestaetigungsfrage("Rund?"), std::make_shared<FakeKompositor>(false));
    solide.show();
    EXPECT_TRUE(solide.solide());
    EXPECT_FALSE(solide.mask().contains(QPoint(1, 1)));
    EXPECT_FALSE(solide.mask().contains(QPoint(solide.width() - 2, solide.height() - 2)));
    EXPECT_TRUE(solide.mask().contains(QPoint(solide.width() / 2, 2)));
    EXPECT_TRUE(solide.mask().contains(QPoint(2, solide.height() / 2)));
}
