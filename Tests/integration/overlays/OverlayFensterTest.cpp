// The overlay windows on a real X server with a window manager: they appear without
// taking the focus (a focused text field keeps it and keeps receiving typed keys), let
// clicks through to the window beneath, sit where the placement rule puts them, a show
// during a fade-out stays shown, and without a compositor they do not fade at all.
#include "Hilfen/FokusSenke.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Plattform/Anzeige/X11Kompositor.h"
#include "Vokami/Overlays/Diff/DiffBoxController.h"
#include "Vokami/Overlays/Diff/DiffBoxView.h"
#include "Vokami/Overlays/HUD/HUDController.h"
#include "Vokami/Overlays/HUD/HUDModel.h"
#include "Vokami/Overlays/HUD/HUDView.h"
#include "Vokami/Overlays/Live/LiveBoxController.h"
#include "Vokami/Overlays/Live/LiveBoxView.h"
#include "Vokami/Overlays/Live/NotchInselController.h"
#include "Vokami/Overlays/Live/NotchInselView.h"
#include "Vokami/Overlays/Live/OrbPilleController.h"
#include "Vokami/Overlays/Live/OrbPilleView.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Verarbeitung/WortDiff.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Xlib last: its macros break Qt and GoogleTest headers.
#include <X11/Xlib.h>

namespace {

Einstellungen einstellungen() {
    return Einstellungen(Speicher::imSpeicher());
}

// Xvfb has no compositor; owning its selection makes one appear, so that fades run.
class KompositorAttrappe {
public:
    KompositorAttrappe()
        : anzeige_(XOpenDisplay(nullptr)) {
        if (!anzeige_) return;
        besitzer_ = XCreateSimpleWindow(anzeige_, DefaultRootWindow(anzeige_), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(anzeige_, XInternAtom(anzeige_, "_NET_WM_CM_S0", False), besitzer_,
                           CurrentTime);
        XSync(anzeige_, False);
    }
    ~KompositorAttrappe() {
        if (!anzeige_) return;
        XDestroyWindow(anzeige_, besitzer_);
        // Once the server has done it, no later request of any client sees a compositor.
        XSync(anzeige_, False);
        XCloseDisplay(anzeige_);
    }
    KompositorAttrappe(const KompositorAttrappe&) = delete;
    KompositorAttrappe& operator=(const KompositorAttrappe&) = delete;

private:
    Display* anzeige_;
    Window besitzer_ = 0;
};

} // namespace

TEST(OverlayFenster, HUDUndPilleNehmenKeinenFokusUndLassenKlicksDurch) {
    std::unique_ptr<FokusSenke> senke;
    FokusSenke& s = zeigeSenke(senke);
    ASSERT_TRUE(hatFokus(s));

    HUDModel model;
    model.setzeZustand(AppZustand::aufnehmend);
    HUDController hud(model, std::make_shared<X11Kompositor>());
    hud.zeige();
    LiveBoxController pille(einstellungen(), std::make_shared<X11Kompositor>());
    pille.zeige();
    pille.aktualisiere(QStringLiteral("ich spreche gerade"));

    for (QWidget* w :
         {static_cast<QWidget*>(hud.fenster()), static_cast<QWidget*>(pille.fenster())}) {
        ASSERT_TRUE(warteBis([&] { return frageX(w->winId()).sichtbar; }));
        EXPECT_TRUE(frageX(w->winId()).ohneFensterManager);
    }
    // Let the fades finish, then check the focus is where it was.
    QDeadlineTimer pause(400);
    warteBis([&] { return pause.hasExpired(); }, 1000);
    EXPECT_TRUE(hatFokus(s));

    // Typed keys still reach the field.
    ASSERT_TRUE(Xdotool::fuehreAus({"type", "--delay", "30", "hallo"}));
    EXPECT_TRUE(warteBis([&] { return s.feld->text() == QStringLiteral("hallo"); }));
    EXPECT_TRUE(hatFokus(s));

    // A click on the HUD lands in the window beneath it.
    const QRect g = frageX(hud.fenster()->winId()).geometrie;
    ASSERT_TRUE(Xdotool::fuehreAus({"mousemove", QString::number(g.center().x()),
                                    QString::number(g.center().y()), "click", "1"}));
    EXPECT_TRUE(warteBis([&] { return s.klicks >= 1; }));
    EXPECT_TRUE(hatFokus(s));
}

TEST(OverlayFenster, LageAufDemHauptschirm) {
    const QRect v = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 800));

    HUDModel model;
    model.setzeGroesse(1.4);
    HUDController hud(model, std::make_shared<X11Kompositor>());
    hud.zeige();
    LiveBoxController pille(einstellungen(), std::make_shared<X11Kompositor>());
    pille.zeige();
    QtPlaner planer;
    DiffBoxController diff(planer, std::make_shared<X11Kompositor>());
    diff.zeige({{"alt", WortDiff::Art::entfernt}, {"neu", WortDiff::Art::eingefuegt}}, 5);

    struct Fall {
        const char* name;
        QWidget* fenster;
        QSize groesse;
        int abstand;
    };
    const Fall faelle[] = {
        {"HUD", hud.fenster(), {504, 252}, 120},
        {"Pille", pille.fenster(), {680, 200}, 220},
        {"Diff", diff.fenster(), diff.fenster()->passendeGroesse(), 200},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(warteBis([&] { return frageX(f.fenster->winId()).sichtbar; }));
        const QRect soll(OverlayFenster::position(v, f.groesse, f.abstand), f.groesse);
        EXPECT_TRUE(warteBis([&] { return frageX(f.fenster->winId()).geometrie == soll; }))
            << "at " << frageX(f.fenster->winId()).geometrie.x() << ","
            << frageX(f.fenster->winId()).geometrie.y();
        EXPECT_EQ(soll.center().x(), v.center().x());
        EXPECT_EQ(soll.bottom() + 1, v.bottom() + 1 - f.abstand);
    }
}

TEST(OverlayFenster, AnzeigeWaehrendAusblendenBleibt) {
    const KompositorAttrappe kompositor;
    ASSERT_TRUE(X11Kompositor().aktiv());
    HUDModel model;
    HUDController hud(model, std::make_shared<X11Kompositor>());
    LiveBoxController pille(einstellungen(), std::make_shared<X11Kompositor>());

    const auto pruefe = [](auto& controller, auto fenster, int ausblendMs) {
        controller.zeige();
        QWidget* w = fenster();
        ASSERT_TRUE(
            warteBis([&] { return frageX(w->winId()).sichtbar && w->windowOpacity() > 0.99; }));
        controller.verstecke();
        ASSERT_TRUE(warteBis([&] { return w->windowOpacity() < 0.9; }));
        controller.zeige();
        EXPECT_EQ(fenster(), w);
        QDeadlineTimer spaeter(ausblendMs + 300);
        warteBis([&] { return spaeter.hasExpired(); }, 2000);
        EXPECT_TRUE(frageX(w->winId()).sichtbar);
        EXPECT_GT(w->windowOpacity(), 0.99);
        // Hidden for real afterwards; the controller may delete the window on the way.
        const QPointer<QWidget> beobachtet(w);
        controller.verstecke();
        EXPECT_TRUE(warteBis([&] { return !beobachtet || !beobachtet->isVisible(); }));
    };
    pruefe(
        hud, [&] { return static_cast<QWidget*>(hud.fenster()); }, HUDController::ausblendMs);
    pruefe(
        pille, [&] { return static_cast<QWidget*>(pille.fenster()); },
        LiveBoxController::ausblendMs);
}

// Xvfb has no compositor: the overlays are clipped to their opaque shapes. Once something
// owns _NET_WM_CM_S0 they are translucent again at the next show.
TEST(OverlayFenster, KompositorErkennung) {
    X11Kompositor k;
    EXPECT_FALSE(k.aktiv());
    HUDModel model;
    HUDController hud(model, std::make_shared<X11Kompositor>());
    hud.zeige();
    EXPECT_TRUE(hud.fenster()->solide());
    EXPECT_FALSE(hud.fenster()->mask().isEmpty());

    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    const Window besitzer = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, XInternAtom(d, "_NET_WM_CM_S0", False), besitzer, CurrentTime);
    XSync(d, False);
    EXPECT_TRUE(k.aktiv());
    hud.zeige();
    EXPECT_FALSE(hud.fenster()->solide());
    EXPECT_TRUE(hud.fenster()->mask().isEmpty());
    XDestroyWindow(d, besitzer);
    XSync(d, False);
    XCloseDisplay(d);
    EXPECT_TRUE(warteBis([&] { return !k.aktiv(); }));
}

// The orb pill sits 200 pixels above the bottom of the available area; the island hangs from
// the top edge of the full screen, centred (these screens have no notch to hug). Both keep
// their panel when shown again during the fade-out.
TEST(OverlayFenster, OrbPilleUndInsel) {
    const KompositorAttrappe kompositor;
    ASSERT_TRUE(X11Kompositor().aktiv());
    const QScreen* schirm = QGuiApplication::primaryScreen();
    OrbPilleController orb(einstellungen(), std::make_shared<X11Kompositor>());
    NotchInselController insel(einstellungen(), std::make_shared<X11Kompositor>());
    orb.zeige();
    insel.zeige();
    const QRect orbSoll(
        OverlayFenster::position(schirm->availableGeometry(), OrbPilleView::panelGroesse, 200),
        OrbPilleView::panelGroesse);
    const QRect inselSoll(QPoint((1280 - 560) / 2, 0), NotchInselView::panelGroesse);
    EXPECT_TRUE(warteBis([&] { return frageX(orb.fenster()->winId()).geometrie == orbSoll; }));
    EXPECT_TRUE(warteBis([&] { return frageX(insel.fenster()->winId()).geometrie == inselSoll; }));
    EXPECT_TRUE(frageX(insel.fenster()->winId()).ohneFensterManager);

    for (LiveAnzeige* anzeige :
         {static_cast<LiveAnzeige*>(&orb), static_cast<LiveAnzeige*>(&insel)}) {
        const QPointer<QWidget> w = anzeige == &orb ? static_cast<QWidget*>(orb.fenster())
                                                    : static_cast<QWidget*>(insel.fenster());
        ASSERT_TRUE(
            warteBis([&] { return frageX(w->winId()).sichtbar && w->windowOpacity() > 0.99; }));
        anzeige->verstecke();
        ASSERT_TRUE(warteBis([&] { return w->windowOpacity() < 0.9; }));
        anzeige->zeige();
        QDeadlineTimer spaeter(OrbPilleController::ausblendMs + 300);
        warteBis([&] { return spaeter.hasExpired(); }, 2000);
        EXPECT_TRUE(frageX(w->winId()).sichtbar);
        EXPECT_GT(w->windowOpacity(), 0.99);
        anzeige->verstecke();
        // The completed fade-out tears the panel down.
        EXPECT_TRUE(warteBis([&] { return w.isNull(); }));
    }
    EXPECT_EQ(orb.fenster(), nullptr);
    EXPECT_EQ(insel.fenster(), nullptr);
}

// Without a compositor a window's opacity shows nothing: the overlays appear and go at once,
// with no fade that would wake the program for frames nobody sees.
TEST(OverlayFenster, OhneKompositorOhneBlende) {
    ASSERT_FALSE(X11Kompositor().aktiv());
    HUDModel model;
    HUDController hud(model, std::make_shared<X11Kompositor>());
    LiveBoxController pille(einstellungen(), std::make_shared<X11Kompositor>());
    OrbPilleController orb(einstellungen(), std::make_shared<X11Kompositor>());
    QtPlaner planer;
    DiffBoxController diff(planer, std::make_shared<X11Kompositor>());
    struct Fall {
        const char* name;
        std::function<void()> zeige, verstecke;
        std::function<QWidget*()> fenster;
    };
    const std::vector<Fall> faelle{
        {"hud", [&] { hud.zeige(); }, [&] { hud.verstecke(); }, [&] { return hud.fenster(); }},
        {"pille", [&] { pille.zeige(); }, [&] { pille.verstecke(); },
         [&] { return pille.fenster(); }},
        {"orb", [&] { orb.zeige(); }, [&] { orb.verstecke(); }, [&] { return orb.fenster(); }},
        {"diff",
         [&] {
             diff.zeige(WortDiff::vergleiche(QStringLiteral("a b"), QStringLiteral("a c")), 5.0);
         },
         [&] { diff.verstecke(); }, [&] { return diff.fenster(); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        f.zeige();
        const QPointer<QWidget> w = f.fenster();
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_GT(w->windowOpacity(), 0.999);
        f.verstecke();
        EXPECT_TRUE(!w || !w->isVisible());
    }
}
