#include "Hilfen/Ablauf.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/EchterFremdzugriff.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Plattform/Atspi/AtspiBarrierefreiheit.h"
#include "Vokami/Fremdzugriff/AXKontext.h"
#include "Vokami/Fremdzugriff/BrowserText.h"
#include "Vokami/Fremdzugriff/TextInserter.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
// Qt builds its tree a moment after the window shows: poll until the read sees it.
QString liesBis(const std::function<QCoro::Task<QString>()>& lies, const QString& erwartet) {
    QString zuletzt;
    warteBis(
        [&] {
            zuletzt = warteAufAufgabe(lies()).value_or("(keine Antwort)");
            return zuletzt == erwartet;
        },
        10000);
    return zuletzt;
}

class AtspiTest : public ::testing::Test {
protected:
    AtspiBarrierefreiheit ax;
    EchterFremdzugriff echt{ax};
    Fremdzugriff& z = echt.zugriff;
};
} // namespace

TEST_F(AtspiTest, FokusRolleAuswahlUndWertDerQtSenke) {
    QtSenkeProzess qt(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(qt.aktiviere());
    ASSERT_TRUE(qt.setze(u"Grüße aus Köln 👍 und mehr"_qs));
    ASSERT_TRUE(qt.waehle(6, 11)); // UTF-16 units in Qt: "aus Köln 👍"
    EXPECT_EQ(liesBis([&] { return AXKontext::auswahl(z); }, u"aus Köln 👍"_qs), u"aus Köln 👍"_qs);
    const auto e = warteAufAufgabe(AXKontext::fokussiertesElement(z));
    ASSERT_TRUE(e && *e);
    EXPECT_EQ((*e)->rolle, "text");
    EXPECT_EQ((*e)->wert, u"Grüße aus Köln 👍 und mehr"_qs);
    EXPECT_EQ((*e)->pid, qt.pid());
}

TEST_F(AtspiTest, OhneAuswahlInhaltUndDiagnose) {
    QtSenkeProzess qt(QtSenkeProzess::Art::text, QStringLiteral("Notizen"));
    ASSERT_TRUE(qt.aktiviere());
    ASSERT_TRUE(qt.setze("nur Inhalt"));
    EXPECT_EQ(liesBis([&] { return AXKontext::text(z); }, "nur Inhalt"), "nur Inhalt");
    const qint64 log = loggroesse();
    EXPECT_EQ(warteAufAufgabe(AXKontext::auswahl(z)), QString());
    EXPECT_TRUE(neueLogzeilen(log).contains(
        "AX-EDIT: keine Auswahl gefunden: bundle=Notizen rolle=text selAttribut-da(typ:text) "
        "manualAX=true"))
        << neueLogzeilen(log).join('\n').toStdString();
}

// Reads follow the focus, and taking typed text back never reaches another window.
TEST_F(AtspiTest, FokuswechselWirdBeachtet) {
    QtSenkeProzess a(QtSenkeProzess::Art::zeile);
    QtSenkeProzess b(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(b.setze("in B"));
    ASSERT_TRUE(a.aktiviere());
    const auto getippt = TextInserter::tippe(z, "tippe in A");
    ASSERT_TRUE(warteBis([&] { return getippt.erfuellt(); }));
    ASSERT_TRUE(a.warteAufText("tippe in A"));
    EXPECT_EQ(liesBis([&] { return AXKontext::text(z); }, "tippe in A"), "tippe in A");

    ASSERT_TRUE(b.aktiviere());
    EXPECT_EQ(liesBis([&] { return AXKontext::text(z); }, "in B"), "in B");
    for (quint64 ziel : {quint64{0}, getippt.wert()->fenster}) {
        const auto geloescht = TextInserter::loescheZeichen(z, 4, ziel);
        const auto rueck = TextInserter::simuliereCmdZ(z, ziel);
        ASSERT_TRUE(warteBis([&] { return geloescht.erfuellt() && rueck.erfuellt(); }));
        EXPECT_FALSE(geloescht.wert()->ausgefuehrt);
        EXPECT_FALSE(rueck.wert()->ausgefuehrt);
    }
    QTest::qWait(200);
    EXPECT_EQ(b.text(), "in B");
    EXPECT_EQ(a.text(), "tippe in A");
}

TEST_F(AtspiTest, BrowserTextAusDemDokumentDerSeite) {
    QtSenkeProzess seite(QtSenkeProzess::Art::dokument, QStringLiteral("chromium"));
    ASSERT_TRUE(seite.setze("\n  Überschrift\n\nEin Absatz mit Text.  \n"));
    ASSERT_TRUE(seite.aktiviere());
    EXPECT_EQ(liesBis([&] { return BrowserText::seitentext(z); },
                      u"Überschrift\n\nEin Absatz mit Text."_qs),
              u"Überschrift\n\nEin Absatz mit Text."_qs);

    QtSenkeProzess andere(QtSenkeProzess::Art::dokument, QStringLiteral("Okular"));
    ASSERT_TRUE(andere.setze("kein Browser"));
    ASSERT_TRUE(andere.aktiviere());
    EXPECT_EQ(warteAufAufgabe(BrowserText::seitentext(z)), QString());
}
