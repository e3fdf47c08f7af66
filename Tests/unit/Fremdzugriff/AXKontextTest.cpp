/*
 * Checks how the text context of an action is read from the focused element over a fake
 * accessibility bus. The selection comes first, then the field's whole content, and the result
 * records which of them it was. Reading only the selection takes a longer path: if the first try
 * finds nothing, the application is asked to switch its accessibility on, and the read is repeated
 * at once and after a pause. Tasks run on the fake's planner, so waiting times can be checked
 * exactly.
 */
#include "Vokami/Fremdzugriff/AXKontext.h"
#include "Fakes/FakeFremdzugriff.h"
#include "Hilfen/Ablauf.h"

#include <gtest/gtest.h>

namespace {
// A missing value and an empty string are different inputs: nullopt means the element does not
// offer the attribute, "" means it offers it with nothing in it. The process id matches the front
// window of the fixture.
FokusElement feld(std::optional<QString> auswahl, std::optional<QString> wert,
                  const QString& rolle = "entry") {
    return FokusElement{rolle, std::move(auswahl), std::move(wert), 7};
}

class AXKontextTest : public ::testing::Test {
protected:
    AXKontextTest() {
        FrontFenster vorn;
        vorn.klasse = "Kate";
        vorn.pid = 7;
        f.front.vorn = vorn;
    }
    // laufeAus runs the task to its end on the fake planner. The result is dereferenced unchecked,
    // so these helpers suit only tasks that finish.
    Aktionskontext kontext() { return *laufeAus(AXKontext::kontext(f.zugriff), f.planer); }
    QString auswahl() { return *laufeAus(AXKontext::auswahl(f.zugriff), f.planer); }
    FakeFremdzugriff f;
};
} // namespace

// The context says where it came from: a replacement of a field's whole text must select
// that text first, a selection is replaced as it stands.
TEST_F(AXKontextTest, KontextNimmtAuswahlDannInhalt) {
    using H = Aktionskontext::Herkunft;
    struct Fall {
        std::optional<FokusElement> element;
        const char* erwartet;
        H herkunft;
        const char* log;
    };
    // The count in the log line is the length of the text taken: 3 for "abc", 13 for "ganzer
    // Inhalt". The first row has both texts and the selection wins; an empty role is logged as a
    // question mark.
    const Fall faelle[] = {
        {feld("abc", "xx abc yy"), "abc", H::auswahl, "AX: Auswahl (3 Z., Rolle entry)"},
        {feld("", "ganzer Inhalt", "text"), "ganzer Inhalt", H::feldinhalt,
         "AX: Feldinhalt (13 Z., Rolle text)"},
        {feld(std::nullopt, "ganz", "text"), "ganz", H::feldinhalt,
         "AX: Feldinhalt (4 Z., Rolle text)"},
        {feld(std::nullopt, std::nullopt, "push button"), "", H::keine,
         "AX: Element ohne Text (Rolle push button)"},
        {feld("", "", ""), "", H::keine, "AX: Element ohne Text (Rolle ?)"},
        {std::nullopt, "", H::keine, "AX: kein fokussiertes Element"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.log);
        f.ax.element = fall.element;
        // Marks the end of the log, so that only lines written by this row are compared.
        const qint64 log = loggroesse();
        const Aktionskontext k = kontext();
        EXPECT_EQ(k.text, fall.erwartet);
        EXPECT_EQ(k.herkunft, fall.herkunft);
        EXPECT_EQ(neueLogzeilen(log), QStringList{fall.log});
    }
    EXPECT_EQ(f.ax.gefragtePids.back(), 7);
}

// A web page with nothing selected: its text and "selection" are placeholders of embedded
// objects, which are neither; real text beside them is read as it is.
TEST_F(AXKontextTest, PlatzhalterSindKeinText) {
    const QString drei = QString(3, QChar(0xFFFC));
    const QString mitText = QStringLiteral("\uFFFC Nordbahn\nDer Zug");
    struct Fall {
        FokusElement element;
        QString text, auswahl;
    };
    // Whitespace around placeholders does not make them text, as the second row shows. In the
    // fourth, a selection of placeholders alone is dropped and the content is used. Once real text
    // is present, the placeholder in it is kept.
    const Fall faelle[] = {
        {feld(drei, drei, "document web"), "", ""},
        {feld("", QStringLiteral(" \uFFFC\n\uFFFC "), "document web"), "", ""},
        {feld("", mitText, "document web"), mitText, ""},
        {feld(drei, mitText, "document web"), mitText, ""},
        {feld(mitText, mitText, "entry"), mitText, mitText},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.element.wert->toStdString());
        FakeFremdzugriff g;
        g.front.vorn = f.front.vorn;
        g.ax.element = fall.element;
        EXPECT_EQ(laufeAus(AXKontext::kontext(g.zugriff), g.planer)->text, fall.text);
        EXPECT_EQ(*laufeAus(AXKontext::auswahl(g.zugriff), g.planer), fall.auswahl);
        const auto gelesen = *laufeAus(AXKontext::fokussiertesElement(g.zugriff), g.planer);
        ASSERT_TRUE(gelesen && gelesen->auswahl && gelesen->wert);
        // A text of nothing but placeholders comes back as an empty string, not as a missing
        // value; the assertion above requires both values to be there.
        EXPECT_EQ(gelesen->wert->isEmpty(), fall.text.isEmpty());
    }
}

TEST_F(AXKontextTest, AuswahlBeimErstenVersuchOhneAufwecken) {
    f.ax.element = feld("  ", "a  b"); // only emptiness counts
    EXPECT_EQ(auswahl(), "  ");
    EXPECT_EQ(f.ax.aktivierungen, 0);
    EXPECT_EQ(f.planer.jetzt(), 0);
}

// Both cases start with an empty selection, so the first read fails and the application is woken.
// The text appears either during the wake-up, and is found with the clock still at 0, or 300
// later, and is found by the read at 350.
TEST_F(AXKontextTest, AuswahlNachAufweckenOderPause) {
    for (bool sofort : {true, false}) {
        FakeFremdzugriff g;
        g.front.vorn = f.front.vorn;
        g.ax.element = feld("", "Inhalt");
        g.ax.beiAktivierung = [&] {
            if (sofort)
                g.ax.element = feld("gefunden", "Inhalt");
            else
                g.planer.plane(300, &g.kontext, [&] { g.ax.element = feld("gefunden", "Inhalt"); });
        };
        EXPECT_EQ(*laufeAus(AXKontext::auswahl(g.zugriff), g.planer), "gefunden");
        EXPECT_EQ(g.planer.jetzt(), sofort ? 0 : 350);
    }
}

TEST_F(AXKontextTest, OhneAuswahlLeerMitDiagnose) {
    f.ax.element = feld("", "Inhalt", "text");
    const qint64 log = loggroesse();
    EXPECT_EQ(auswahl(), "");
    // The full pause has passed before the search gives up, and only then is the diagnosis logged.
    EXPECT_EQ(f.planer.jetzt(), 350);
    EXPECT_EQ(neueLogzeilen(log),
              (QStringList{"AX: ManualAccessibility für PID 7 angefordert",
                           "AX-EDIT: keine Auswahl gefunden: bundle=Kate rolle=text "
                           "selAttribut-da(typ:text) manualAX=true"}));
}

// Without an element the diagnosis stops early. With one that has no selection attribute it says
// "fehlt", whereas the empty selection in the test above counts as present.
TEST_F(AXKontextTest, DiagnoseOhneFrontUndElement) {
    f.front.vorn.reset();
    f.ax.element.reset();
    EXPECT_EQ(*laufeAus(AXKontext::diagnose(f.zugriff), f.planer),
              "bundle=? kein-fokussiertes-element");
    f.ax.element = feld(std::nullopt, std::nullopt, "label");
    EXPECT_EQ(*laufeAus(AXKontext::diagnose(f.zugriff), f.planer),
              "bundle=? rolle=label selAttribut-fehlt manualAX=?");
}
