#include "Hilfen/Ablauf.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/EchterFremdzugriff.h"
#include "Hilfen/GtkSenkeProzess.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Plattform/Atspi/AtspiBarrierefreiheit.h"
#include "Vokami/Fremdzugriff/AXKontext.h"
#include "Vokami/Fremdzugriff/BrowserText.h"
#include "Vokami/Fremdzugriff/Markierung.h"
#include "Vokami/Fremdzugriff/TextInserter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// Qt builds its tree a moment after the window shows: poll until the read sees it.
QString liesBis(const std::function<QCoro::Task<QString>()>& lies, const QString& erwartet) {
    QString zuletzt;
    warteBis(
        [&] {
            zuletzt = warteAufAufgabe(lies()).value_or("(keine Antwort)");
            return zuletzt == erwartet;
        },
        30000);
    return zuletzt;
}

QCoro::Task<QString> kontextText(Fremdzugriff& z) {
    co_return (co_await AXKontext::kontext(z)).text;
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

// The focused text field's selection, from each toolkit's own tree: Qt (line and text
// edit), GTK 3 (its ATK bridge) and GTK 4 (its own AT-SPI code). Offsets are characters
// for GTK and UTF-16 units for Qt; the text read is the same.
TEST_F(AtspiTest, AuswahlInJedemToolkit) {
    const QString inhalt = u"Grüße aus Köln 👍 und mehr"_qs;
    struct Fall {
        const char* name;
        std::function<std::unique_ptr<QtSenkeProzess>()> senke;
        int von, laenge;
    };
    const Fall faelle[] = {
        {"Qt-Zeile", [] { return std::make_unique<QtSenkeProzess>(QtSenkeProzess::Art::zeile); }, 6,
         11},
        {"Qt-Text", [] { return std::make_unique<QtSenkeProzess>(QtSenkeProzess::Art::text); }, 6,
         11},
        {"GTK 3", [] { return std::make_unique<GtkSenkeProzess>(GtkSenkeProzess::Version::gtk3); },
         6, 10},
        {"GTK 4", [] { return std::make_unique<GtkSenkeProzess>(GtkSenkeProzess::Version::gtk4); },
         6, 10},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const auto senke = fall.senke();
        ASSERT_TRUE(senke->laeuft());
        ASSERT_TRUE(senke->setze(inhalt));
        ASSERT_TRUE(senke->waehle(fall.von, fall.laenge));
        ASSERT_TRUE(senke->aktiviere());
        EXPECT_EQ(liesBis([&] { return AXKontext::auswahl(z); }, u"aus Köln 👍"_qs),
                  u"aus Köln 👍"_qs);
        const auto e = warteAufAufgabe(AXKontext::fokussiertesElement(z));
        ASSERT_TRUE(e && *e);
        EXPECT_EQ((*e)->wert, inhalt);
        EXPECT_EQ((*e)->pid, senke->pid());
    }
}

// Caret at the end, nothing selected: a replacement of the field's text selects exactly
// that text in each toolkit first, and nothing when the field no longer holds it. GTK 4's
// own accessibility code (4.8) reports a selection made from outside only seconds later:
// there the replacement is refused, and the result goes to the window instead of beside
// the old text.
TEST_F(AtspiTest, FeldinhaltZumErsetzenMarkiert) {
    const QString inhalt = u"Grüße aus Köln 👍 und mehr"_qs;
    struct Fall {
        const char* name;
        std::function<std::unique_ptr<QtSenkeProzess>()> senke;
        int ende;
        bool waehlbar = true;
    };
    const Fall faelle[] = {
        {"Qt-Zeile", [] { return std::make_unique<QtSenkeProzess>(QtSenkeProzess::Art::zeile); },
         26},
        {"Qt-Text", [] { return std::make_unique<QtSenkeProzess>(QtSenkeProzess::Art::text); }, 26},
        {"GTK 3", [] { return std::make_unique<GtkSenkeProzess>(GtkSenkeProzess::Version::gtk3); },
         25},
        {"GTK 4", [] { return std::make_unique<GtkSenkeProzess>(GtkSenkeProzess::Version::gtk4); },
         25, false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const auto senke = fall.senke();
        ASSERT_TRUE(senke->laeuft());
        ASSERT_TRUE(senke->setze(inhalt));
        ASSERT_TRUE(senke->waehle(fall.ende, 0));
        ASSERT_TRUE(senke->aktiviere());
        ASSERT_EQ(liesBis([&] { return kontextText(z); }, inhalt), inhalt);
        const Aktionskontext k = warteAufAufgabe(AXKontext::kontext(z)).value_or(Aktionskontext{});
        EXPECT_EQ(k.herkunft, Aktionskontext::Herkunft::feldinhalt);
        EXPECT_EQ(warteAufAufgabe(
                      Markierung::waehleZumErsetzen(z, Aktionskontext::feldinhalt(u"Grüße"_qs))),
                  false);
        EXPECT_EQ(warteAufAufgabe(AXKontext::auswahl(z)), QString());
        EXPECT_EQ(warteAufAufgabe(Markierung::waehleZumErsetzen(z, k)), fall.waehlbar);
        if (fall.waehlbar) {
            EXPECT_EQ(warteAufAufgabe(AXKontext::auswahl(z)), inhalt);
        }
    }
}

TEST_F(AtspiTest, OhneAuswahlInhaltUndDiagnose) {
    QtSenkeProzess qt(QtSenkeProzess::Art::text, QStringLiteral("Notizen"));
    ASSERT_TRUE(qt.aktiviere());
    ASSERT_TRUE(qt.setze("nur Inhalt"));
    EXPECT_EQ(liesBis([&] { return kontextText(z); }, "nur Inhalt"), "nur Inhalt");
    const qint64 log = loggroesse();
    EXPECT_EQ(warteAufAufgabe(AXKontext::auswahl(z)), QString());
    EXPECT_TRUE(neueLogzeilen(log).contains(
        "AX-EDIT: keine Auswahl gefunden: bundle=Notizen rolle=text selAttribut-da(typ:text) "
        "manualAX=true"))
        << neueLogzeilen(log).join('\n').toStdString();
}

// Reads follow the focus, and taking typed text back never reaches another window.
// Lower-case ASCII only: those keys exist, so openbox sees no keymap change to chew on.
TEST_F(AtspiTest, FokuswechselWirdBeachtet) {
    QtSenkeProzess a(QtSenkeProzess::Art::zeile);
    QtSenkeProzess b(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(b.setze("in B"));
    ASSERT_TRUE(a.aktiviere());
    const auto getippt = TextInserter::tippe(z, "tippe in a");
    ASSERT_TRUE(warteBis([&] { return getippt.erfuellt(); }));
    ASSERT_TRUE(a.warteAufText("tippe in a"));
    EXPECT_EQ(liesBis([&] { return kontextText(z); }, "tippe in a"), "tippe in a");

    ASSERT_TRUE(b.aktiviere());
    EXPECT_EQ(liesBis([&] { return kontextText(z); }, "in B"), "in B");
    for (quint64 ziel : {quint64{0}, getippt.wert()->fenster}) {
        const auto geloescht = TextInserter::loescheZeichen(z, 4, ziel);
        const auto rueck = TextInserter::simuliereCmdZ(z, ziel);
        ASSERT_TRUE(warteBis([&] { return geloescht.erfuellt() && rueck.erfuellt(); }));
        EXPECT_FALSE(geloescht.wert()->ausgefuehrt);
        EXPECT_FALSE(rueck.wert()->ausgefuehrt);
    }
    // Keys typed after them arrive after anything they might have sent.
    const auto schranke = TextInserter::tippe(z, "x");
    ASSERT_TRUE(warteBis([&] { return schranke.erfuellt(); }));
    ASSERT_TRUE(b.warteAufText("in Bx"));
    EXPECT_EQ(a.text(), "tippe in a");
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
