// The real program's windows under a compositing manager (xcompmgr), as a user meets them:
// an ordinary window stays opaque over a bright window full of text, a floating panel
// takes clicks only on its card (a click on its shadow reaches the window below), and the
// live pill fades out to the end after the key is released, and the last dictation's
// diff leaves the screen when the next recording starts.
#include "EchtesProgramm.h"
#include "Hilfen/PixelAbweichung.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Overlays/Live/LiveBoxView.h"
#include "Vokami/Panels/GlasVerlaufMaler.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <optional>

// Xlib last: its macros break Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

// xcompmgr on the test's X server; running once it owns the compositing selection, so
// the program started afterwards sees a compositor.
class Kompositor {
public:
    explicit Kompositor(const QString& display) {
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("DISPLAY"), display);
        prozess_.setProcessEnvironment(umgebung);
        prozess_.start(QStringLiteral("xcompmgr"), {});
        Display* d = XOpenDisplay(display.toLatin1().constData());
        if (!d) return;
        const Atom auswahl = XInternAtom(d, "_NET_WM_CM_S0", False);
        laeuft_ = prozess_.waitForStarted(10000) &&
                  warteBis([&] { return XGetSelectionOwner(d, auswahl) != None; }, 20000);
        XCloseDisplay(d);
    }
    ~Kompositor() {
        prozess_.terminate();
        if (!prozess_.waitForFinished(5000)) prozess_.kill();
    }
    Kompositor(const Kompositor&) = delete;
    Kompositor& operator=(const Kompositor&) = delete;

    bool laeuft() const { return laeuft_; }

private:
    QProcess prozess_;
    bool laeuft_ = false;
};

// A plain window of another client: white with lines of black text, placed where asked
// (the window manager frames it), counting the button presses it gets. Its events are
// handled whenever the test asks it something.
class HellesFenster {
public:
    HellesFenster(const QString& display, const QRect& wo) {
        d_ = XOpenDisplay(display.toLatin1().constData());
        if (!d_) return;
        const int schirm = DefaultScreen(d_);
        w_ = XCreateSimpleWindow(d_, RootWindow(d_, schirm), wo.x(), wo.y(), unsigned(wo.width()),
                                 unsigned(wo.height()), 0, BlackPixel(d_, schirm),
                                 WhitePixel(d_, schirm));
        XSizeHints hinweise{};
        hinweise.flags = USPosition | USSize;
        hinweise.x = wo.x();
        hinweise.y = wo.y();
        hinweise.width = wo.width();
        hinweise.height = wo.height();
        XSetWMNormalHints(d_, w_, &hinweise);
        XStoreName(d_, w_, "Helles Fenster");
        XSelectInput(d_, w_, ExposureMask | ButtonPressMask);
        gc_ = XCreateGC(d_, w_, 0, nullptr);
        XSetForeground(d_, gc_, BlackPixel(d_, schirm));
        XMapWindow(d_, w_);
        XSync(d_, False);
    }
    ~HellesFenster() {
        if (!d_) return;
        if (gc_) XFreeGC(d_, gc_);
        if (w_) XDestroyWindow(d_, w_);
        XCloseDisplay(d_);
    }
    HellesFenster(const HellesFenster&) = delete;
    HellesFenster& operator=(const HellesFenster&) = delete;

    quint64 id() const { return w_; }

    // Where the window lies on the screen now.
    QRect geometrie() {
        verarbeite();
        XWindowAttributes a{};
        Window kind = 0;
        int x = 0, y = 0;
        if (!XGetWindowAttributes(d_, w_, &a) ||
            !XTranslateCoordinates(d_, w_, DefaultRootWindow(d_), 0, 0, &x, &y, &kind))
            return {};
        return {x, y, a.width, a.height};
    }
    int klicks() {
        verarbeite();
        return klicks_;
    }
    void verstecke() {
        XUnmapWindow(d_, w_);
        XSync(d_, False);
    }

private:
    void verarbeite() {
        XEvent e;
        while (XCheckWindowEvent(d_, w_, ExposureMask | ButtonPressMask, &e)) {
            if (e.type == ButtonPress) ++klicks_;
            if (e.type == Expose && e.xexpose.count == 0) male();
        }
        XSync(d_, False);
    }
    void male() {
        XWindowAttributes a{};
        XGetWindowAttributes(d_, w_, &a);
        const char zeile[] = "Der Text des Fensters dahinter: Zwergenland GmbH 1234567890";
        for (int y = 14; y < a.height; y += 14)
            for (int x = 4; x < a.width; x += 360)
                XDrawString(d_, w_, gc_, x, y, zeile, int(sizeof(zeile) - 1));
        XFlush(d_);
    }

    Display* d_ = nullptr;
    Window w_ = 0;
    GC gc_ = nullptr;
    int klicks_ = 0;
};

int ignoriere(Display*, XErrorEvent*) {
    return 0;
}

// The window's opacity as the compositor reads it (_NET_WM_WINDOW_OPACITY), 1 when unset;
// nothing once the window is no longer on screen.
std::optional<double> deckkraft(quint64 fenster) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return std::nullopt;
    // The window may go between two requests.
    const auto alt = XSetErrorHandler(ignoriere);
    std::optional<double> wert;
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, Window(fenster), &a) && a.map_state == IsViewable) {
        Atom typ = None;
        int format = 0;
        unsigned long anzahl = 0, rest = 0;
        unsigned char* daten = nullptr;
        wert = 1.0;
        if (XGetWindowProperty(d, Window(fenster), XInternAtom(d, "_NET_WM_WINDOW_OPACITY", False),
                               0, 1, False, XA_CARDINAL, &typ, &format, &anzahl, &rest,
                               &daten) == Success &&
            daten && anzahl == 1 && format == 32)
            wert = double(*reinterpret_cast<unsigned long*>(daten)) / 0xffffffffu;
        if (daten) XFree(daten);
    }
    XSync(d, False);
    XSetErrorHandler(alt);
    XCloseDisplay(d);
    return wert;
}

class MitKompositor : public EchtesProgramm {
protected:
    void SetUp() override {
        EchtesProgramm::SetUp();
        if (HasFatalFailure()) return;
        kompositor = std::make_unique<Kompositor>(x.display());
        ASSERT_TRUE(kompositor->laeuft()) << "xcompmgr läuft nicht";
    }

    // Starts the program over a bright window filling the screen and opens the window a
    // status-panel button opens; an empty one (id 0) on a failure.
    Fenster oeffneUeberHellem(StatusPanelZiel knopf,
                              const std::function<bool(const Fenster&)>& passt) {
        hell = std::make_unique<HellesFenster>(x.display(), QRect(0, 0, 1440, 900));
        EXPECT_TRUE(X11Test::warteBisAngekommen(hell->id()));
        starte();
        if (HasFatalFailure()) return {};
        const Fenster panel = oeffneStatusPanel();
        if (!panel.id) return {};
        klickeImStatusPanel(panel, knopf);
        if (HasFatalFailure()) return {};
        const Fenster f = warteAufFenster(passt);
        EXPECT_NE(f.id, 0u) << logText().toStdString();
        EXPECT_TRUE(warteBisWeg(&istStatusPanel));
        return f;
    }

    std::unique_ptr<Kompositor> kompositor;
    std::unique_ptr<HellesFenster> hell;
};

} // namespace

// The settings window shows the same pixels over a bright window full of text as over the
// empty desktop: nothing of the window behind shows through.
TEST_F(MitKompositor, EinstellungsfensterBleibtDeckend) {
    const Fenster f = oeffneUeberHellem(StatusPanelZiel::einstellungen, &istEinstellungen);
    ASSERT_NE(f.id, 0u);

    // The part of the settings window with the bright window behind it.
    const QRect dahinter = f.geometrie.intersected(hell->geometrie());
    ASSERT_GE(dahinter.width(), 400);
    ASSERT_GE(dahinter.height(), 400);
    const QRect teil = dahinter.translated(-f.geometrie.topLeft());
    const QImage ueberHell = warteAufRuhe(f, teil, frist, 300);

    // A place of the bright window beside the settings window tells when the screen no
    // longer shows it.
    const QRect hellSichtbar = hell->geometrie().intersected(QRect(0, 0, 1440, 900));
    QRect daneben;
    for (const QPoint p :
         {hellSichtbar.topLeft() + QPoint(10, 40), hellSichtbar.bottomLeft() + QPoint(10, -30),
          hellSichtbar.bottomRight() + QPoint(-30, -30)})
        if (daneben.isEmpty() && !f.geometrie.adjusted(-20, -20, 20, 20).contains(p))
            daneben = QRect(p, QSize(16, 16));
    ASSERT_FALSE(daneben.isEmpty());
    const QImage hellDaneben = X11Test::bildschirm(daneben);
    hell->verstecke();
    ASSERT_TRUE(warteBis([&] { return X11Test::bildschirm(daneben) != hellDaneben; }, frist));
    const QImage ueberLeer = warteAufRuhe(f, teil, frist, 300);

    EXPECT_LE(PixelAbweichung::zwischen(ueberHell, ueberLeer).groesste, 2);
    beendeSauber();
}

// The history panel's card takes clicks; a click on the shadow around it reaches the
// window below.
TEST_F(MitKompositor, PanelRandLaesstKlicksDurch) {
    const Fenster f = oeffneUeberHellem(StatusPanelZiel::verlauf, [](const Fenster& g) {
        return g.ohneFensterManager && g.geometrie.size() == GlasVerlaufMaler::fenster;
    });
    ASSERT_NE(f.id, 0u);

    const QSize rand = (GlasVerlaufMaler::fenster - GlasVerlaufMaler::karte) / 2;
    const QRect karte(QPoint(rand.width(), rand.height()), GlasVerlaufMaler::karte);
    const QRegion nimmt = X11Test::eingabeFlaeche(f.id);
    EXPECT_TRUE(nimmt.contains(karte.center()));
    EXPECT_TRUE(nimmt.contains(karte.topLeft() + QPoint(karte.width() / 2, 2)));
    const QPoint amRand(rand.width() / 2, f.geometrie.height() / 2);
    EXPECT_FALSE(nimmt.contains(amRand));
    EXPECT_FALSE(nimmt.contains(QPoint(2, 2)));

    ASSERT_TRUE(f.geometrie.intersects(hell->geometrie()));
    const int vorher = hell->klicks();
    ASSERT_TRUE(Xdotool::klicke(f.geometrie.topLeft() + amRand));
    EXPECT_TRUE(warteBis([&] { return hell->klicks() > vorher; }, frist))
        << "der Klick auf den Rand kam beim Fenster darunter nicht an";
    beendeSauber();
}

// After the hotkey is released the live pill fades out to the end while its window stays
// mapped, and only then goes, though its recording ended on the way.
TEST_F(MitKompositor, LivePilleBlendetGanzAus) {
    starte();
    const auto gestartet = [&] { return logText().count(QStringLiteral("Aufnahme gestartet")); };
    X11Test::halte(XK_Control_L, true);
    const bool aufnahme = warteBis([&] { return gestartet() > 0; }, frist);
    const Fenster pille = aufnahme ? warteAufFenster([](const Fenster& g) {
        return g.ohneFensterManager && g.geometrie.size() == LiveBoxView::panelGroesse;
    })
                                   : Fenster{};
    const bool deckend =
        pille.id && warteBis([&] { return deckkraft(pille.id).value_or(0) >= 1.0; }, frist);
    X11Test::halte(XK_Control_L, false);
    ASSERT_TRUE(aufnahme) << logText().toStdString();
    ASSERT_NE(pille.id, 0u) << logText().toStdString();
    ASSERT_TRUE(deckend);

    // The least opacity seen while the window was still on screen.
    double wenigste = 1.0;
    EXPECT_TRUE(warteBis(
        [&] {
            const std::optional<double> d = deckkraft(pille.id);
            if (d) wenigste = std::min(wenigste, *d);
            return !d;
        },
        frist));
    EXPECT_LE(wenigste, 0.5) << "die Pille verschwand mitten im Ausblenden";
    beendeSauber();
}

// The diff of a dictation that changed words leaves the screen as the next recording
// starts: the new recording's HUD and live pill show where it stood.
TEST_F(MitKompositor, DiffWeichtDerNaechstenAufnahme) {
    const QString transkript = QStringLiteral("das ist ein kleiner test der diktierfunktion");
    backend.chatAntwort = QStringLiteral("Das war ein großer Versuch der Diktierfunktion.");
    backend.chatTeile = {backend.chatAntwort};
    backend.beiRahmen = [transkript](WsVerbindung* ws, const WsRahmen& r) {
        if (r.art == WsRahmen::Art::text && r.text() == QStringLiteral("END"))
            BackendGegenstelle::sendeJson(ws, QJsonObject{{"final", transkript}});
    };
    vorlage->setzeBool(QStringLiteral("startVerzoegerungAktiv"), false);
    const QString wav = PulseSitzung::sprachWAV(
        QStringLiteral("Das ist ein kleiner Test der Diktierfunktion"), xdg.path());
    ASSERT_FALSE(wav.isEmpty());
    starte();
    QtSenkeProzess senke(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(senke.laeuft());
    ASSERT_TRUE(senke.aktiviere());

    const auto gestartet = [&] { return logText().count(QStringLiteral("Aufnahme gestartet")); };
    const auto live = [](const Fenster& g) {
        return g.ohneFensterManager && g.titel == QStringLiteral("Vokami Live");
    };
    X11Test::halte(XK_Control_L, true);
    const bool erste = warteBis([&] { return gestartet() == 1; }, frist);
    if (erste) {
        pulse.spieleAb(wav);
        pulse.warteAufWiedergabe(frist);
    }
    X11Test::halte(XK_Control_L, false);
    ASSERT_TRUE(erste) << logText().toStdString();
    ASSERT_TRUE(senke.warteAufText(backend.chatAntwort, frist)) << logText().toStdString();
    const Fenster diff = warteAufFenster([](const Fenster& g) {
        return g.ohneFensterManager && g.titel == QStringLiteral("Vokami Diff");
    });
    ASSERT_NE(diff.id, 0u) << logText().toStdString();
    // The first pill is gone before the next one is looked for.
    ASSERT_TRUE(warteBisWeg(live));

    X11Test::halte(XK_Control_L, true);
    const bool zweite = warteBis([&] { return gestartet() == 2; }, frist);
    const Fenster pille = zweite ? warteAufFenster(live) : Fenster{};
    // The diff went before the pill was shown, in the same stream of requests.
    const bool diffDa = X11Test::sichtbar(diff.id);
    X11Test::halte(XK_Control_L, false);
    ASSERT_TRUE(zweite) << logText().toStdString();
    ASSERT_NE(pille.id, 0u) << logText().toStdString();
    EXPECT_FALSE(diffDa);
    beendeSauber();
}
