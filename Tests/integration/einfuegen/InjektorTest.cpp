#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/Warten.h"
#include "Hilfen/X11Test.h"
#include "Hilfen/Xdotool.h"
#include "Hilfen/XlibSenke.h"
#include "Plattform/X11/EigeneEingabe.h"
#include "Plattform/X11/X11Injektor.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <thread>

#include <X11/X.h>
#include <X11/keysym.h>

namespace {
Tastenergebnis warte(const Zusage<Tastenergebnis>& z) {
    if (!warteBis([&] { return z.erfuellt(); }, 20000)) return {false, 0, "Zeitablauf"};
    return *z.wert();
}

struct Fall {
    const char* name;
    QString text;
};

const std::vector<Fall>& faelle() {
    static const std::vector<Fall> f = {
        {"ASCII", "Hallo Welt, 1 + 2 = 3! (ok?) [x] {y} ~#@"},
        {"Deutsch", u"Grüße aus Köln: Straße, Äpfel und Öl – 5 €"_qs},
        {"Franzoesisch", u"Ça a été où ? Noël, garçon, œuvre « guillemets »"_qs},
        {"CJK", u"日本語のテキスト、中文文本。한국어"_qs},
        {"Emoji", u"Gut 👍🎉 😀 ok"_qs},
        {"Kombinierend", u"e\u0301 a\u0308 n\u0303 Z\u030C"_qs},
        {"Zeilen", "Zeile eins\nZeile zwei\tTab"},
    };
    return f;
}

class InjektorTest : public ::testing::Test {
protected:
    EigeneEingabe eigene;
    X11Injektor injektor{eigene, {}};
};
} // namespace

TEST_F(InjektorTest, TexteKommenInBeidenSenkenExaktAn) {
    ASSERT_TRUE(injektor.bereit());
    XlibSenke xlib;
    QtSenkeProzess qt(QtSenkeProzess::Art::text);
    ASSERT_TRUE(xlib.laeuft());
    ASSERT_TRUE(qt.laeuft());
    for (const auto& f : faelle()) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(X11Test::aktiviere(xlib.fenster()));
        xlib.leere();
        const auto r = warte(injektor.reiheEin(Tastenauftrag::tippen(f.text)));
        EXPECT_TRUE(r.ausgefuehrt) << r.grund.toStdString();
        EXPECT_EQ(r.fenster, xlib.fenster());
        EXPECT_TRUE(warteBis([&] { return xlib.text() == f.text; }, 15000))
            << xlib.text().toStdString();

        // A sink process that has not yet taken focus can miss the first keys on a loaded
        // machine; one retype is tolerated, a second miss is a fault.
        bool exakt = false;
        for (int versuch = 0; versuch < 2 && !exakt; ++versuch) {
            ASSERT_TRUE(qt.setze(""));
            ASSERT_TRUE(qt.aktiviere());
            EXPECT_TRUE(warte(injektor.reiheEin(Tastenauftrag::tippen(f.text))).ausgefuehrt);
            exakt = qt.warteAufText(f.text, 15000);
        }
        EXPECT_TRUE(exakt) << qt.text().toStdString();
    }
}

// Three batches over twelve spare keycodes. The settle is longer than in production: a
// receiver that lags behind a keymap change by more than the settle would read keys with
// the next batch's symbols, and a loaded test machine lags far more than a desktop.
TEST_F(InjektorTest, LaengerAlsDieFreienTastenKommtExaktAn) {
    X11Injektor knapp(eigene, {.tipper = {.hoechstensErsatztasten = 12,
                                          .beruhigung = std::chrono::milliseconds(250)}});
    const QString text = u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ àáâ 🍎🍐🍊🍋"_qs;
    XlibSenke xlib;
    QtSenkeProzess qt(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(X11Test::aktiviere(xlib.fenster()));
    EXPECT_TRUE(warte(knapp.reiheEin(Tastenauftrag::tippen(text))).ausgefuehrt);
    EXPECT_TRUE(warteBis([&] { return xlib.text() == text; }, 15000)) << xlib.text().toStdString();
    ASSERT_TRUE(qt.aktiviere());
    EXPECT_TRUE(warte(knapp.reiheEin(Tastenauftrag::tippen(text))).ausgefuehrt);
    EXPECT_TRUE(qt.warteAufText(text, 15000)) << qt.text().toStdString();
}

TEST_F(InjektorTest, RuecktasteEntferntGetipptes) {
    QtSenkeProzess qt(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(qt.aktiviere());
    ASSERT_TRUE(warte(injektor.reiheEin(Tastenauftrag::tippen(u"Hallo Welt 👍"_qs))).ausgefuehrt);
    ASSERT_TRUE(qt.warteAufText(u"Hallo Welt 👍"_qs));
    // One Backspace per character as the application counts it: the emoji is one.
    EXPECT_TRUE(warte(injektor.reiheEin(Tastenauftrag::ruecktaste(6, 0))).ausgefuehrt);
    EXPECT_TRUE(qt.warteAufText("Hallo ")) << qt.text().toStdString();
}

TEST_F(InjektorTest, GehaltenesStrgMachtKeineKuerzel) {
    XlibSenke xlib;
    ASSERT_TRUE(X11Test::aktiviere(xlib.fenster()));
    X11Test::halte(XK_Control_L, true);
    X11Test::halte(XK_Shift_L, true);
    const auto r = warte(injektor.reiheEin(Tastenauftrag::tippen("xyz")));
    const auto v = warte(injektor.reiheEin(Tastenauftrag::taste(Tastenauftrag::Akkord::einfuegen)));
    // Held keys are pressed again afterwards: the user still holds them.
    EXPECT_TRUE(X11Test::istUnten(XK_Control_L));
    EXPECT_TRUE(X11Test::istUnten(XK_Shift_L));
    X11Test::halte(XK_Shift_L, false);
    X11Test::halte(XK_Control_L, false);
    EXPECT_TRUE(r.ausgefuehrt);
    EXPECT_TRUE(v.ausgefuehrt);
    EXPECT_TRUE(warteBis([&] { return xlib.text() == "xyz"; })) << xlib.text().toStdString();
    // The chord's V comes after the typed text: the sink may see it a moment later.
    warteBis([&] {
        const auto tasten = xlib.tasten();
        return std::any_of(tasten.begin(), tasten.end(),
                           [](const auto& t) { return t.keysym == XK_v; });
    });
    int strgV = 0;
    for (const auto& t : xlib.tasten()) {
        if (t.keysym == XK_x || t.keysym == XK_y || t.keysym == XK_z) {
            EXPECT_EQ(t.zustand & (ControlMask | ShiftMask), 0u) << t.keysym;
        }
        if (t.keysym == XK_v) {
            ++strgV;
            EXPECT_EQ(t.zustand & (ControlMask | ShiftMask), unsigned(ControlMask));
        }
    }
    EXPECT_EQ(strgV, 1);
}

// Taking text back while the user still holds a key (a hotkey's Control and Shift) waits
// until the keys are let go: with Control held, Backspace deletes a word, and a key held
// on the user's own keyboard cannot be released from here.
TEST_F(InjektorTest, ZuruecknehmenWartetBisKeineTasteGehaltenIst) {
    QtSenkeProzess qt(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(qt.aktiviere());
    const auto getippt = warte(injektor.reiheEin(Tastenauftrag::tippen("Hallo Welt")));
    ASSERT_TRUE(getippt.ausgefuehrt);
    ASSERT_TRUE(qt.warteAufText("Hallo Welt"));
    X11Test::halte(XK_Control_L, true);
    X11Test::halte(XK_Shift_L, true);
    const auto z = injektor.reiheEin(Tastenauftrag::ruecktaste(1, 0));
    EXPECT_FALSE(warteBis([&] { return z.erfuellt(); }, 600));
    X11Test::halte(XK_Shift_L, false);
    EXPECT_FALSE(warteBis([&] { return z.erfuellt(); }, 300));
    X11Test::halte(XK_Control_L, false);
    EXPECT_TRUE(warte(z).ausgefuehrt);
    EXPECT_TRUE(qt.warteAufText("Hallo Wel")) << qt.text().toStdString();
    EXPECT_FALSE(X11Test::istUnten(XK_Control_L));
}

TEST_F(InjektorTest, RuecktasteNurInsZielfenster) {
    XlibSenke xlib;
    QtSenkeProzess qt(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(qt.setze("bleibt"));
    ASSERT_TRUE(X11Test::aktiviere(xlib.fenster()));
    const auto getippt = warte(injektor.reiheEin(Tastenauftrag::tippen("abc")));
    ASSERT_TRUE(getippt.ausgefuehrt);
    ASSERT_TRUE(warteBis([&] { return xlib.text() == "abc"; }));

    ASSERT_TRUE(qt.aktiviere());
    for (quint64 ziel : {quint64{0}, getippt.fenster}) {
        const auto r = warte(injektor.reiheEin(Tastenauftrag::ruecktaste(3, ziel)));
        EXPECT_FALSE(r.ausgefuehrt);
        EXPECT_FALSE(r.grund.isEmpty());
    }
    // Keys typed after them arrive after anything they might have sent.
    ASSERT_TRUE(Xdotool::tippe(QStringLiteral("x")));
    ASSERT_TRUE(qt.warteAufText("bleibtx"));
    EXPECT_EQ(xlib.text(), "abc");

    ASSERT_TRUE(X11Test::aktiviere(xlib.fenster()));
    EXPECT_TRUE(warte(injektor.reiheEin(Tastenauftrag::ruecktaste(2, 0))).ausgefuehrt);
    EXPECT_TRUE(warteBis([&] { return xlib.text() == "a"; }));
}

// A job that must wait keeps its time on the injector's thread: the keys go out no sooner,
// also while the queuing thread is busy, jobs behind it keep their order, and closing the
// injector during the wait ends the wait.
TEST_F(InjektorTest, FruehestensWartetAufDemEigenenFaden) {
    XlibSenke xlib;
    ASSERT_TRUE(X11Test::aktiviere(xlib.fenster()));
    QElapsedTimer uhr;
    uhr.start();
    auto spaet = Tastenauftrag::tippen("a");
    spaet.fruehestens = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    const auto erster = injektor.reiheEin(spaet);
    const auto zweiter = injektor.reiheEin(Tastenauftrag::tippen("b"));
    std::this_thread::sleep_for(std::chrono::milliseconds(400)); // a busy queuing thread
    EXPECT_TRUE(warte(erster).ausgefuehrt);
    EXPECT_TRUE(warte(zweiter).ausgefuehrt);
    EXPECT_TRUE(warteBis([&] { return xlib.text() == "ab"; })) << xlib.text().toStdString();
    EXPECT_GE(uhr.elapsed(), 300);

    auto eingereiht = std::make_unique<X11Injektor>(eigene, X11Injektor::Optionen{});
    auto lange = Tastenauftrag::tippen("c");
    lange.fruehestens = std::chrono::steady_clock::now() + std::chrono::hours(1);
    const auto offen = eingereiht->reiheEin(lange);
    eingereiht.reset();
    ASSERT_TRUE(offen.erfuellt());
    EXPECT_FALSE(offen.wert()->ausgefuehrt);
    EXPECT_EQ(xlib.text(), "ab");
}

TEST(Injektor, OhneXServerNichtBereitUndMeldetFehlschlag) {
    EigeneEingabe eigene;
    X11Injektor ohne(eigene, {.display = ":9999"});
    EXPECT_FALSE(ohne.bereit());
    const auto r = ohne.reiheEin(Tastenauftrag::tippen("x"));
    ASSERT_TRUE(r.erfuellt());
    EXPECT_FALSE(r.wert()->ausgefuehrt);
}
