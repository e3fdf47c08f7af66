#include "Hilfen/Warten.h"
#include "Hilfen/XSenke.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/XvfbSitzung.h"
#include "Plattform/X11/EigeneEingabe.h"
#include "Plattform/X11/X11Fensterlage.h"
#include "Plattform/X11/X11Tastenlauscher.h"
#include "Vokami/Hotkeys/GameModeMonitor.h"
#include "VokamiCore/Texte/Tastennamen.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

#include <algorithm>
#include <memory>

#include <unistd.h>

#include <gtest/gtest.h>

// Xlib last: its macros break Qt and GoogleTest headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// Game mode under a real window manager (openbox), with Qt's screens of that X server, and
// on a server without a window manager.

namespace {

using Aktionen = QList<HotkeyAktion>;

class GameMode : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&lauscher, &X11Tastenlauscher::ausgeloest,
                         [this](const Aktionen& a) { gemeldet += a; });
        lauscher.setzeRegeln({{37, Tastennamen::flagShift | Tastennamen::flagCommand, false,
                               HotkeyRegel::Art::normal, QStringLiteral("⌘⇧L")},
                              {59, 0, true}});
        ASSERT_TRUE(lauscher.starte());
        ASSERT_TRUE(warteBis([&] { return lauscher.anzahlGriffe() == 1; }));
        monitor.onChange = [this](bool an) { lauscher.setzeGameMode(an); };
    }

    // Presses the keys and waits until the listener has handled them.
    void tippe(std::initializer_list<const char*> akkord) {
        const quint64 start = lauscher.verarbeitet();
        std::vector<int> codes;
        for (auto t : akkord)
            codes.push_back(tastatur.keycode(t));
        for (int c : codes)
            tastatur.druecke(c);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            tastatur.lasse(*it);
        ASSERT_TRUE(warteBis([&] { return lauscher.verarbeitet() >= start + 2 * codes.size(); }));
        QCoreApplication::processEvents();
    }

    EigeneEingabe eigene;
    X11Tastenlauscher lauscher{eigene};
    GameModeMonitor monitor{std::make_unique<X11Fensterlage>()};
    XTastatur tastatur;
    Aktionen gemeldet;
};

// A full-screen window in front turns game mode on at its activation, long before the
// 3 s timer: grabs are released, the combination reaches the window and no manager hears
// a key. A normal window in front turns it off again.
TEST_F(GameMode, VollbildFensterVorneLaesstAlleTastenDurch) {
    monitor.starte();
    EXPECT_FALSE(monitor.aktiv());

    auto voll = std::make_unique<XSenke>(XSenke::Optionen{.vollbild = true});
    ASSERT_TRUE(voll->bereit());
    EXPECT_EQ(voll->groesse(), QSize(1280, 800));
    ASSERT_TRUE(warteBis([&] { return monitor.aktiv(); }, GameModeMonitor::intervallMs - 500));
    ASSERT_TRUE(warteBis([&] { return lauscher.anzahlGriffe() == 0; }));

    tippe({"Super_L", "Shift_L", "l"});
    tippe({"Control_L"});
    EXPECT_TRUE(gemeldet.isEmpty());
    EXPECT_TRUE(voll->warteAuf(tastatur.keycode("l"), true));
    EXPECT_TRUE(voll->warteAuf(tastatur.keycode("Control_L"), false));

    // Another program comes to the front.
    XSenke klein({.pid = long(::getpid()) + 100000});
    ASSERT_TRUE(klein.bereit());
    ASSERT_TRUE(warteBis([&] { return !monitor.aktiv(); }, GameModeMonitor::intervallMs - 500));
    ASSERT_TRUE(warteBis([&] { return lauscher.anzahlGriffe() == 1; }));
    tippe({"Super_L", "Shift_L", "l"});
    EXPECT_EQ(gemeldet, Aktionen({{0, HotkeyAktion::Art::toggle}}));
    EXPECT_FALSE(klein.hat(tastatur.keycode("l"), true));
}

// Only the front application's windows count: a full-screen window of another program
// behind the front window leaves game mode off. Sizes include the window frame.
TEST_F(GameMode, VollbildEinesAnderenProgrammsDahinterZaehltNicht) {
    XSenke voll({.vollbild = true, .pid = long(::getpid()) + 100000});
    ASSERT_TRUE(voll.bereit());
    XSenke klein({.groesse = {300, 200}});
    ASSERT_TRUE(klein.bereit());

    X11Fensterlage lage;
    std::vector<QSize> fenster;
    // openbox names the active window shortly after the focus moved.
    EXPECT_TRUE(warteBis([&] {
        const auto v = lage.vordergrund();
        fenster = v.fenster;
        return v.vollbild == false && fenster.size() == 1 && fenster[0] != QSize(1280, 800);
    }));
    ASSERT_EQ(fenster.size(), 1u);
    EXPECT_GT(fenster[0].height(), 200); // openbox's title bar
    EXPECT_GE(fenster[0].width(), 300);

    monitor.pruefe();
    EXPECT_FALSE(monitor.aktiv());
    const auto b = GameModeMonitor::qtBildschirme();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0], QSize(1280, 800)) << b[0].width() << "x" << b[0].height();
}

// Voluntary context switches of the calling thread: each is one wait, here for the X
// server's answer.
long long wartezeiten() {
    QFile status(QStringLiteral("/proc/thread-self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& z : status.readAll().split('\n'))
        if (z.startsWith("voluntary_ctxt_switches:")) return z.mid(24).trimmed().toLongLong();
    return -1;
}

// The monitor looks every few seconds while the program idles, so a look waits for the
// X server three times at most, however many windows the front application and the
// others have: the requests of each step go out together.
TEST_F(GameMode, EinBlickWartetHoechstensDreimal) {
    XSenke anderes({.pid = long(::getpid()) + 100000});
    ASSERT_TRUE(anderes.bereit());
    std::vector<std::unique_ptr<XSenke>> eigene;
    for (int i = 0; i < 3; ++i) {
        eigene.push_back(
            std::make_unique<XSenke>(XSenke::Optionen{.groesse = {300 + 10 * i, 200}}));
        ASSERT_TRUE(eigene.back()->bereit());
    }
    X11Fensterlage lage;
    ASSERT_TRUE(warteBis([&] { return lage.vordergrund().fenster.size() == 3; }));

    // openbox may move the focus once more after the last window mapped; a look that
    // saw no front window then is not one measured. A busy X server may also hand one
    // step's answers over in two pieces, which is a second wait of the same step: the
    // fewest waits of five looks show how many steps a look has.
    long long wenigste = -1;
    int gemessen = 0;
    Fensterlage::Vordergrund v;
    for (int versuch = 0; versuch < 40 && gemessen < 5; ++versuch) {
        const long long vorher = wartezeiten();
        ASSERT_GE(vorher, 0);
        v = lage.vordergrund();
        const long long gewartet = wartezeiten() - vorher;
        if (v.fenster.size() == 3) {
            EXPECT_EQ(v.vollbild, false);
            wenigste = gemessen++ == 0 ? gewartet : std::min(wenigste, gewartet);
        } else {
            QThread::msleep(50);
        }
    }
    ASSERT_EQ(gemessen, 5) << v.fenster.size();
    EXPECT_LE(wenigste, 3);
}

bool wmctrl(const QString& zustand) {
    return QProcess::execute(QStringLiteral("wmctrl"),
                             {QStringLiteral("-r"), QStringLiteral(":ACTIVE:"),
                              QStringLiteral("-b"), zustand}) == 0;
}

// On a desktop without a panel a maximised window is as large as the screen and still no
// game: the hotkeys stay on. The window manager's full-screen state turns them off, and
// leaving it turns them on again.
TEST_F(GameMode, MaximiertBleibtAnVollbildSchaltetAus) {
    XSenke fenster;
    ASSERT_TRUE(fenster.bereit());
    monitor.starte();
    // The window manager reports every change, so no timer looks.
    EXPECT_FALSE(monitor.schautRegelmaessig());
    ASSERT_TRUE(wmctrl(QStringLiteral("add,maximized_vert,maximized_horz")));
    X11Fensterlage lage;
    ASSERT_TRUE(warteBis([&] {
        return GameModeMonitor::istVollbild(lage.vordergrund().fenster, {{1280, 800}});
    })) << "das maximierte Fenster ist nicht bildschirmgroß";
    monitor.pruefe();
    EXPECT_FALSE(monitor.aktiv());
    EXPECT_EQ(lauscher.anzahlGriffe(), 1);

    ASSERT_TRUE(wmctrl(QStringLiteral("add,fullscreen")));
    // The window's new state is reported.
    ASSERT_TRUE(warteBis([&] { return monitor.aktiv(); }, 10000));
    EXPECT_TRUE(warteBis([&] { return lauscher.anzahlGriffe() == 0; }));

    ASSERT_TRUE(wmctrl(QStringLiteral("remove,fullscreen")));
    ASSERT_TRUE(warteBis([&] { return !monitor.aktiv(); }, 10000));
    EXPECT_TRUE(warteBis([&] { return lauscher.anzahlGriffe() == 1; }));
    EXPECT_FALSE(monitor.schautRegelmaessig());
}

// A window of the front application that is not the active one counts too: its state
// changing is reported although nothing on the root changes (the test writes the state
// itself, as a window manager would).
TEST_F(GameMode, ZustandEinesZweitenFenstersWirdGemeldet) {
    XSenke erstes({.groesse = {300, 200}});
    ASSERT_TRUE(erstes.bereit());
    XSenke zweites({.groesse = {400, 300}});
    ASSERT_TRUE(zweites.bereit());
    X11Fensterlage vorher;
    ASSERT_TRUE(warteBis([&] { return vorher.vordergrund().fenster.size() == 2; }));
    // Opened once openbox has placed both windows, so it hears nothing of that.
    X11Fensterlage lage;
    QSignalSpy gemeldet(&lage, &Fensterlage::vordergrundGeaendert);
    const auto v = lage.vordergrund();
    EXPECT_EQ(v.vollbild, false);
    EXPECT_EQ(v.fenster.size(), 2u);
    EXPECT_TRUE(lage.meldetJedeAenderung());
    // The watch just began: one more look is asked for.
    ASSERT_TRUE(warteBis([&] { return !gemeldet.isEmpty(); }));
    EXPECT_EQ(lage.vordergrund().vollbild, false);
    QCoreApplication::processEvents();
    gemeldet.clear();

    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    Atom vollbild = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(d, erstes.fenster(), XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&vollbild), 1);
    XFlush(d);
    EXPECT_TRUE(warteBis([&] { return !gemeldet.isEmpty(); }, 10000));
    EXPECT_EQ(lage.vordergrund().vollbild, true);
    XCloseDisplay(d);
}

} // namespace

// Without a window manager that speaks EWMH there is no full-screen state to read: the
// focused window counts by its size.
TEST(GameModeOhneFenstermanager, FokusfensterNachGroesse) {
    XvfbSitzung ohne({.fensterManager = false}); // DISPLAY points here while it runs
    ASSERT_TRUE(ohne.laeuft());
    GameModeMonitor monitor(std::make_unique<X11Fensterlage>(ohne.display().toLocal8Bit()), [] {
        return std::vector<QSize>{{1280, 800}};
    });
    XSenke klein;
    ASSERT_TRUE(klein.bereit());
    monitor.pruefe();
    EXPECT_FALSE(monitor.aktiv());
    XSenke gross({.groesse = {1280, 800}});
    ASSERT_TRUE(gross.bereit());
    monitor.pruefe();
    EXPECT_TRUE(monitor.aktiv());
}

// A size changes unreported, so without a window manager the monitor looks every 3 s. A
// window manager that comes is reported and the looking stops; one that goes is reported
// too, though its words stay on the root, and the looking comes back. The test plays the
// window manager.
TEST(GameModeOhneFenstermanager, FenstermanagerKommtUndGeht) {
    XvfbSitzung ohne({.fensterManager = false});
    ASSERT_TRUE(ohne.laeuft());
    GameModeMonitor monitor(std::make_unique<X11Fensterlage>(ohne.display().toLocal8Bit()), [] {
        return std::vector<QSize>{{1280, 800}};
    });
    monitor.starte();
    EXPECT_TRUE(monitor.schautRegelmaessig());

    Display* d = XOpenDisplay(ohne.display().toLocal8Bit().constData());
    ASSERT_NE(d, nullptr);
    const Window wurzel = DefaultRootWindow(d);
    Window pruefung = XCreateSimpleWindow(d, wurzel, 0, 0, 1, 1, 0, 0, 0);
    const Atom pruefAtom = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom vollbild = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(d, pruefung, pruefAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pruefung), 1);
    XChangeProperty(d, wurzel, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&vollbild), 1);
    XChangeProperty(d, wurzel, pruefAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pruefung), 1);
    XFlush(d);
    EXPECT_TRUE(warteBis([&] { return !monitor.schautRegelmaessig(); }, 10000));

    XDestroyWindow(d, pruefung);
    XFlush(d);
    EXPECT_TRUE(warteBis([&] { return monitor.schautRegelmaessig(); }, 10000));
    XCloseDisplay(d);
}
