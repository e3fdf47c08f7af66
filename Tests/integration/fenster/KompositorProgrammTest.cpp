// The real program's windows under a compositing manager (xcompmgr), as a user meets them:
// an ordinary window stays opaque over a bright window full of text, a floating panel
// takes clicks only on its card (a click on its shadow reaches the window below), the live
// pill and the diff fade out step by step as an outside client sees the opacity the
// compositor blends with, the last dictation's diff leaves the screen when the next
// recording starts, and an achievement shown beside the diff leaves the diff readable.
#include "EchtesProgramm.h"
#include "Hilfen/DeckkraftZeuge.h"
#include "Hilfen/PixelAbweichung.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/RechteckText.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XcompmgrProzess.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Overlays/Diff/DiffBoxMaler.h"
#include "Vokami/Overlays/HUD/HUDMaler.h"
#include "Vokami/Overlays/Live/LiveBoxView.h"
#include "Vokami/Panels/GlasVerlaufMaler.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <algorithm>
#include <optional>

// Xlib last: its macros break Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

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

// A fade the compositor could show: after the window was last opaque, its opacity fell
// through at least three steps between opaque and invisible, each below the one before,
// while the window was on screen.
void pruefeSichtbaresAusblenden(const QList<double>& werte, const char* wer) {
    SCOPED_TRACE(wer);
    QStringList gesehen;
    for (const double w : werte)
        gesehen << QString::number(w, 'f', 3);
    const auto deckend =
        std::find_if(werte.rbegin(), werte.rend(), [](double w) { return w >= 0.999; });
    ASSERT_NE(deckend, werte.rend()) << "nie deckend: " << gesehen.join(u' ').toStdString();
    const QList<double> stufen =
        DeckkraftZeuge::zwischenstufen(QList<double>(deckend.base(), werte.end()));
    EXPECT_GE(stufen.size(), 3) << "Deckkraft gesehen: " << gesehen.join(u' ').toStdString();
    EXPECT_TRUE(std::is_sorted(stufen.rbegin(), stufen.rend()))
        << "Deckkraft gesehen: " << gesehen.join(u' ').toStdString();
}

class MitKompositor : public EchtesProgramm {
protected:
    void SetUp() override {
        EchtesProgramm::SetUp();
        if (HasFatalFailure()) return;
        kompositor = std::make_unique<XcompmgrProzess>(x.display());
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

    // A dictation whose clean-up changes words, so a diff follows it: sets the backend's
    // answers and the speech to play (wav), starts the program and a Qt line edit of
    // another client to take the text, and presses the hotkey. The recording starts at the
    // key press.
    void beginneDiktatMitDiff() {
        const QString transkript = QStringLiteral("das ist ein kleiner test der diktierfunktion");
        backend.chatAntwort = QStringLiteral("Das war ein großer Versuch der Diktierfunktion.");
        backend.chatTeile = {backend.chatAntwort};
        backend.beiRahmen = [transkript](WsVerbindung* ws, const WsRahmen& r) {
            if (r.art == WsRahmen::Art::text && r.text() == QStringLiteral("END"))
                BackendGegenstelle::sendeJson(ws, QJsonObject{{"final", transkript}});
        };
        vorlage->setzeBool(QStringLiteral("startVerzoegerungAktiv"), false);
        wav = PulseSitzung::sprachWAV(
            QStringLiteral("Das ist ein kleiner Test der Diktierfunktion"), xdg.path());
        ASSERT_FALSE(wav.isEmpty());
        starte();
        if (HasFatalFailure()) return;
        senke = std::make_unique<QtSenkeProzess>(QtSenkeProzess::Art::zeile);
        ASSERT_TRUE(senke->laeuft());
        ASSERT_TRUE(senke->aktiviere());
        X11Test::halte(XK_Control_L, true);
    }
    // Speaks the dictation once `fenster`, shown as the recording began, stands opaque, and
    // lets the key go; `zeuge` then watches its opacity. Whether it stood opaque.
    bool sprichSobaldDeckend(const Fenster& fenster, std::optional<DeckkraftZeuge>& zeuge) {
        if (fenster.id) zeuge.emplace(fenster.id);
        const bool deckend = zeuge && zeuge->warteAufWert(1.0, frist);
        if (deckend) {
            pulse.spieleAb(wav);
            pulse.warteAufWiedergabe(frist);
        }
        X11Test::halte(XK_Control_L, false);
        return deckend;
    }
    int gestartet() const { return logText().count(QStringLiteral("Aufnahme gestartet")); }
    static bool istLive(const Fenster& g) {
        return g.ohneFensterManager && g.titel == QStringLiteral("Vokami Live");
    }
    static bool istDiff(const Fenster& g) {
        return g.ohneFensterManager && g.titel == QStringLiteral("Vokami Diff");
    }

    std::unique_ptr<XcompmgrProzess> kompositor;
    std::unique_ptr<HellesFenster> hell;
    QString wav;                           // the speech beginneDiktatMitDiff() prepared
    std::unique_ptr<QtSenkeProzess> senke; // the field that takes the dictated text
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
// mapped, and only then goes, though its recording ended on the way. An outside client
// sees the opacity fall step by step (the steps reach the X server while they happen).
TEST_F(MitKompositor, LivePilleBlendetGanzAus) {
    starte();
    X11Test::halte(XK_Control_L, true);
    const bool aufnahme = warteBis([&] { return gestartet() > 0; }, frist);
    const Fenster pille = aufnahme ? warteAufFenster([](const Fenster& g) {
        return g.ohneFensterManager && g.geometrie.size() == LiveBoxView::panelGroesse;
    })
                                   : Fenster{};
    std::optional<DeckkraftZeuge> zeuge;
    if (pille.id) zeuge.emplace(pille.id);
    const bool deckend = zeuge && zeuge->warteAufWert(1.0, frist);
    X11Test::halte(XK_Control_L, false);
    ASSERT_TRUE(aufnahme) << logText().toStdString();
    ASSERT_NE(pille.id, 0u) << logText().toStdString();
    ASSERT_TRUE(deckend);

    ASSERT_TRUE(zeuge->warteBisWeg(frist));
    pruefeSichtbaresAusblenden(zeuge->werte(), "Pille");
    beendeSauber();
}

// The diff of a dictation that changed words leaves the screen as the next recording
// starts: the new recording's HUD and live pill show where it stood.
TEST_F(MitKompositor, DiffWeichtDerNaechstenAufnahme) {
    ASSERT_NO_FATAL_FAILURE(beginneDiktatMitDiff());
    const bool erste = warteBis([&] { return gestartet() == 1; }, frist);
    if (erste) {
        pulse.spieleAb(wav);
        pulse.warteAufWiedergabe(frist);
    }
    X11Test::halte(XK_Control_L, false);
    ASSERT_TRUE(erste) << logText().toStdString();
    ASSERT_TRUE(senke->warteAufText(backend.chatAntwort, frist)) << logText().toStdString();
    const Fenster diff = warteAufFenster(&istDiff);
    ASSERT_NE(diff.id, 0u) << logText().toStdString();
    // The first pill is gone before the next one is looked for.
    ASSERT_TRUE(warteBisWeg(&istLive));

    X11Test::halte(XK_Control_L, true);
    const bool zweite = warteBis([&] { return gestartet() == 2; }, frist);
    const Fenster pille = zweite ? warteAufFenster(&istLive) : Fenster{};
    // The diff went before the pill was shown, in the same stream of requests.
    const bool diffDa = X11Test::sichtbar(diff.id);
    X11Test::halte(XK_Control_L, false);
    ASSERT_TRUE(zweite) << logText().toStdString();
    ASSERT_NE(pille.id, 0u) << logText().toStdString();
    EXPECT_FALSE(diffDa);
    beendeSauber();
}

// After a dictation that changed words, the live pill and then the diff panel fade out:
// an outside client sees each one's opacity fall step by step before the window goes.
TEST_F(MitKompositor, PilleUndDiffBlendenSichtbarAus) {
    ASSERT_NO_FATAL_FAILURE(beginneDiktatMitDiff());
    const bool aufnahme = warteBis([&] { return gestartet() == 1; }, frist);
    const Fenster pille = aufnahme ? warteAufFenster(&istLive) : Fenster{};
    std::optional<DeckkraftZeuge> pillenZeuge;
    const bool deckend = sprichSobaldDeckend(pille, pillenZeuge);
    ASSERT_TRUE(aufnahme) << logText().toStdString();
    ASSERT_TRUE(deckend) << logText().toStdString();
    ASSERT_TRUE(pillenZeuge->warteBisWeg(frist));
    pruefeSichtbaresAusblenden(pillenZeuge->werte(), "Pille");

    ASSERT_TRUE(senke->warteAufText(backend.chatAntwort, frist)) << logText().toStdString();
    const Fenster diff = warteAufFenster(&istDiff);
    ASSERT_NE(diff.id, 0u) << logText().toStdString();
    DeckkraftZeuge diffZeuge(diff.id);
    ASSERT_TRUE(diffZeuge.beobachtet());
    ASSERT_TRUE(diffZeuge.warteBisWeg(frist));
    pruefeSichtbaresAusblenden(diffZeuge.werte(), "Diff");
    beendeSauber();
}

// The first dictation reaches an achievement, shown on the HUD while the diff is up: the
// achievement card never covers the diff's card, where a user reads the changed words.
TEST_F(MitKompositor, ErfolgLaesstDenDiffFrei) {
    ASSERT_NO_FATAL_FAILURE(beginneDiktatMitDiff());
    const bool aufnahme = warteBis([&] { return gestartet() == 1; }, frist);
    const Fenster hud = aufnahme ? warteAufFenster([](const Fenster& g) {
        return g.ohneFensterManager && g.titel == QStringLiteral("Vokami HUD");
    })
                                 : Fenster{};
    if (hud.id) {
        pulse.spieleAb(wav);
        pulse.warteAufWiedergabe(frist);
    }
    X11Test::halte(XK_Control_L, false);
    ASSERT_TRUE(aufnahme) << logText().toStdString();
    ASSERT_NE(hud.id, 0u) << logText().toStdString();
    ASSERT_TRUE(senke->warteAufText(backend.chatAntwort, frist)) << logText().toStdString();
    const Fenster diff = warteAufFenster(&istDiff);
    ASSERT_NE(diff.id, 0u) << logText().toStdString();

    // The HUD keeps its place; the card's height does not depend on the name in it.
    const QRect erfolg =
        HUDMaler::erfolgFlaeche(QSizeF(hud.geometrie.size()), 1.0, QStringLiteral("Jungfernfahrt"))
            .translated(hud.geometrie.topLeft())
            .toAlignedRect();
    const auto segmente = WortDiff::kompakt(
        WortDiff::vergleiche(QStringLiteral("das ist ein kleiner test der diktierfunktion"),
                             backend.chatAntwort),
        3);
    // The diff takes its place in the same turn as the achievement shows: the place it
    // settled at is the one a user reads it at.
    const QRect karte = DiffBoxMaler::karte(QSizeF(diff.geometrie.size()), segmente)
                            .translated(diff.geometrie.topLeft())
                            .toAlignedRect();
    EXPECT_FALSE(karte.intersects(erfolg))
        << "Diff-Karte " << rechteckText(karte) << ", Erfolgskarte " << rechteckText(erfolg);
    beendeSauber();
}

// The first dictation reaches an achievement, which the HUD shows where it already stands:
// an outside client sees the HUD's opacity, once opaque, never fall and rise again (only
// the last fade-out), and the window leaves the screen once, for good.
TEST_F(MitKompositor, ErfolgLaesstDenHUDStehen) {
    ASSERT_NO_FATAL_FAILURE(beginneDiktatMitDiff());
    const bool aufnahme = warteBis([&] { return gestartet() == 1; }, frist);
    const Fenster hud = aufnahme ? warteAufFenster([](const Fenster& g) {
        return g.ohneFensterManager && g.titel == QStringLiteral("Vokami HUD");
    })
                                 : Fenster{};
    std::optional<DeckkraftZeuge> zeuge;
    const bool deckend = sprichSobaldDeckend(hud, zeuge);
    ASSERT_TRUE(aufnahme) << logText().toStdString();
    ASSERT_TRUE(deckend) << logText().toStdString();
    ASSERT_TRUE(senke->warteAufText(backend.chatAntwort, frist)) << logText().toStdString();
    // The achievement shows beside the diff of the same turn.
    ASSERT_NE(warteAufFenster(&istDiff).id, 0u) << logText().toStdString();
    ASSERT_TRUE(zeuge->warteBisWeg(frist));
    EXPECT_FALSE(X11Test::sichtbar(hud.id)) << "HUD nach dem Ausblenden wieder gezeigt";

    const QList<double> werte = zeuge->werte();
    QStringList gesehen;
    for (const double w : werte)
        gesehen << QString::number(w, 'f', 3);
    const auto deckendAb =
        std::find_if(werte.begin(), werte.end(), [](double w) { return w >= 0.999; });
    ASSERT_NE(deckendAb, werte.end()) << gesehen.join(u' ').toStdString();
    // The fade-in may still take its last thousandth (0.9995, then 1) after it counts as
    // opaque; a blink falls and rises by far more.
    EXPECT_EQ(std::adjacent_find(deckendAb, werte.end(),
                                 [](double vorher, double w) { return w > vorher + 0.001; }),
              werte.end())
        << "Deckkraft gesehen: " << gesehen.join(u' ').toStdString();
    beendeSauber();
}
