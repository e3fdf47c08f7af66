#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/Warten.h"
#include "Plattform/X11/EigeneEingabe.h"
#include "Plattform/X11/X11Injektor.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <vector>

// Typing under real layouts and lock states: what arrives in a Qt window must be exactly
// the text, whatever layout and locks are active, and the keymap must be the same
// afterwards. Characters the layout has on some level are typed without touching the
// keymap at all; only the others (emoji, CJK) borrow spare keys for a moment.

namespace {

struct Fall {
    const char* name;
    bool feststell; // Caps Lock on
    bool num;       // Num Lock on
    QString text;
    bool ohneUmbelegung; // every character is on the layout
};

struct Belegung {
    const char* layout;
    std::vector<Fall> faelle;
};
void PrintTo(const Belegung& b, std::ostream* os) {
    *os << b.layout;
}

const std::vector<Belegung>& belegungen() {
    static const std::vector<Belegung> b = {
        {"us",
         {
             {"Grossbuchstaben", false, false, "The weather today is sunny with a light breeze.",
              true},
             {"UmschaltZeichen", false, false, "Shifted: !@#$%^&*()_+{}|:\"<>?~ `x` 1-2=3 [a]\\;'",
              true},
             {"Feststelltaste", true, false, "The weather today is SUNNY, ok? abc XYZ", true},
             {"NumLock", false, true, "Prices: 1.50 + 2/3 * 4 - 5 = 7,5", true},
             {"FehlendeZeichen", true, true, u"Straße, Äpfel, 5 € 👍 日本語 ok"_qs, false},
         }},
        {"de",
         {
             {"AltGrUndUmlaute", false, false,
              u"Grüße aus Köln: Straße, Äpfel & Öl für 5 € @ {x} [y] | ~ \\ <> µ"_qs, true},
             {"Feststelltaste", true, false, u"Grüße, ÄÖÜ äöü ß und Zürich @ 10:30 € ok"_qs, true},
             {"BeideSperren", true, true, u"Weiter: 1,5 + 2 = 3,5; yz YZ qwertz"_qs, true},
             {"FehlendeZeichen", false, true, u"Emoji 👍🎉, 中文 und ^ ` ok"_qs, false},
         }},
    };
    return b;
}

// One connection that watches for keymap changes and reads the state of the keyboard.
class Beobachter {
public:
    Beobachter()
        : d_(XOpenDisplay(nullptr)) {
        // An XKB-aware client hears of keymap changes only through XKB's own event.
        int op = 0, fehler = 0, haupt = XkbMajorVersion, neben = XkbMinorVersion;
        if (d_ && XkbQueryExtension(d_, &op, &xkbEreignis_, &fehler, &haupt, &neben))
            XkbSelectEvents(d_, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
    }
    ~Beobachter() {
        if (d_) XCloseDisplay(d_);
    }
    bool offen() const { return d_ != nullptr; }

    // Core map of every keycode.
    std::vector<KeySym> kernbelegung() {
        int min = 0, max = 0, breite = 0;
        XDisplayKeycodes(d_, &min, &max);
        KeySym* syms = XGetKeyboardMapping(d_, KeyCode(min), max - min + 1, &breite);
        std::vector<KeySym> alle(syms, syms + (max - min + 1) * breite);
        XFree(syms);
        return alle;
    }
    void vergiss() {
        XSync(d_, False);
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
        }
    }
    bool sahBelegungswechsel() {
        XSync(d_, False);
        bool gesehen = false;
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
            gesehen = gesehen || e.type == MappingNotify ||
                      (e.type == xkbEreignis_ &&
                       reinterpret_cast<const XkbAnyEvent&>(e).xkb_type == XkbMapNotify);
        }
        return gesehen;
    }
    void sperre(unsigned int maske, bool an) {
        XkbLockModifiers(d_, XkbUseCoreKbd, maske, an ? maske : 0);
        XSync(d_, False);
    }
    unsigned int gesperrt() {
        XkbStateRec z;
        XkbGetState(d_, XkbUseCoreKbd, &z);
        return z.locked_mods;
    }

private:
    Display* d_;
    int xkbEreignis_ = -1;
};

QByteArray xkbDump() {
    QProcess p;
    p.start(QStringLiteral("xkbcomp"),
            {QStringLiteral("-xkb"), qEnvironmentVariable("DISPLAY"), QStringLiteral("-")});
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

bool setzeLayout(const char* layout) {
    return QProcess::execute(QStringLiteral("setxkbmap"), {QString::fromLatin1(layout)}) == 0;
}

Tastenergebnis warte(const Zusage<Tastenergebnis>& z) {
    if (!warteBis([&] { return z.erfuellt(); }, 20000)) return {false, 0, "Zeitablauf"};
    return *z.wert();
}

class Tastaturbelegung : public ::testing::TestWithParam<Belegung> {};

TEST_P(Tastaturbelegung, TexteExaktUndKeymapUnveraendert) {
    const Belegung& b = GetParam();
    Beobachter x;
    ASSERT_TRUE(x.offen());
    ASSERT_TRUE(setzeLayout(b.layout));
    // The sink starts after the layout change, so it knows the layout from the start.
    QtSenkeProzess senke(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(senke.laeuft());
    EigeneEingabe eigene;
    X11Injektor injektor(eigene, {});
    ASSERT_TRUE(injektor.bereit());
    const unsigned int num = Mod2Mask; // Num Lock on the layouts tested here

    for (const Fall& f : b.faelle) {
        SCOPED_TRACE(std::string(b.layout) + " " + f.name);
        x.sperre(LockMask, f.feststell);
        x.sperre(num, f.num);
        const QByteArray dumpVorher = xkbDump();
        ASSERT_FALSE(dumpVorher.isEmpty());
        const auto kernVorher = x.kernbelegung();
        ASSERT_TRUE(senke.setze(QString()));
        ASSERT_TRUE(senke.aktiviere());
        x.vergiss();

        const auto r = warte(injektor.reiheEin(Tastenauftrag::tippen(f.text)));
        EXPECT_TRUE(r.ausgefuehrt) << r.grund.toStdString();
        EXPECT_TRUE(senke.warteAufText(f.text)) << senke.text().toStdString();
        // The watch sees the borrowing where there is some, so its silence means something.
        EXPECT_EQ(x.sahBelegungswechsel(), !f.ohneUmbelegung);

        // The user's locks are as they were.
        EXPECT_EQ((x.gesperrt() & LockMask) != 0, f.feststell);
        EXPECT_EQ((x.gesperrt() & num) != 0, f.num);
        // Borrowed keys go back once the injector has been idle for a moment.
        EXPECT_TRUE(warteBis([&] { return x.kernbelegung() == kernVorher; }, 60000));
        EXPECT_EQ(xkbDump(), dumpVorher);
    }
    x.sperre(LockMask | num, false);
}

INSTANTIATE_TEST_SUITE_P(Layouts, Tastaturbelegung, ::testing::ValuesIn(belegungen()),
                         [](const auto& info) { return std::string(info.param.layout); });

} // namespace
