#include "ProgrammSitzung.h"

#include "Hilfen/AbbildZeuge.h"
#include "Hilfen/ChatZuege.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/X11Test.h"
#include "Hilfen/XcompmgrProzess.h"
#include "Hilfen/Xdotool.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <csignal>

#include <signal.h>

// Xlib last: its macros break Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Taken by gtest's ::testing::Bool.
#undef Bool

// A screen question right after an action whose answer the history window shows in the
// middle of the screen, with the real program on an X server without and with a compositor
// (xcompmgr): the picture the model gets shows the window behind ours (an empty, white text
// field that fills the screen), not our own answer, and our window is back on screen
// afterwards.
namespace {

QJsonObject sagt(const QString& text) {
    return {{"role", "assistant"}, {"content", text}};
}

bool weiss(QRgb p) {
    return qRed(p) > 225 && qGreen(p) > 225 && qBlue(p) > 225;
}

// The share of pixels in the rectangle that are white.
double weissAnteil(const QImage& bild, const QRect& bereich) {
    const QRect r = bereich.intersected(bild.rect());
    if (r.isEmpty()) return 0;
    qint64 weisse = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            weisse += weiss(bild.pixel(x, y));
    return double(weisse) / (qint64(r.width()) * r.height());
}

// The picture in a vision request (the backend takes the data URL as plain text).
QImage bildAus(const Anfrage& a) {
    const QJsonArray n = a.json().object().value("messages").toArray();
    for (const QJsonValue& teil : n.last().toObject().value("content").toArray()) {
        const QString url = teil.toObject().value("image_url").toString();
        const QString kopf = QStringLiteral("data:image/jpeg;base64,");
        if (url.startsWith(kopf))
            return QImage::fromData(QByteArray::fromBase64(url.mid(kopf.size()).toLatin1()),
                                    "JPEG");
    }
    return {};
}

class BildschirmSitzung : public ProgrammSitzung {
protected:
    XTastatur tastatur;
    std::unique_ptr<XcompmgrProzess> kompositor;

    qsizetype fertig() const { return logText().count(QStringLiteral("🤖 Agent fertig")); }

    // The instruction spoken with the action key held; the model's turns are queued.
    void aktion(const QString& gesprochen, QList<QJsonObject> zuege) {
        while (!zuege.isEmpty())
            backend.http().skripte("POST", backend.pfad("chat/completions"), naechsterZug(zuege));
        transkript = gesprochen.toLower();
        const qsizetype vorher = fertig();
        sprich(tastatur, "Control_R", gesprochen);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(warteBis([&] { return fertig() > vorher; }, 60000)) << logText().toStdString();
    }

    // Our floating windows on screen that overlap the rectangle.
    QList<X11Test::Fenster> eigeneUeber(const QRect& bereich) const {
        QList<X11Test::Fenster> ueber;
        for (const auto& f : X11Test::fensterVon(vokami.pid()))
            if (f.ohneFensterManager && f.geometrie.intersects(bereich)) ueber << f;
        return ueber;
    }

    // The program's HUD window, mapped or not (it is kept for the run once shown), and
    // where it stands.
    X11Test::Fenster hudFenster() const {
        Display* d = XOpenDisplay(nullptr);
        if (!d) return {};
        const Atom pid = XInternAtom(d, "_NET_WM_PID", False);
        Window wurzel = None, eltern = None;
        Window* kinder = nullptr;
        unsigned int n = 0;
        quint64 hud = 0;
        XQueryTree(d, DefaultRootWindow(d), &wurzel, &eltern, &kinder, &n);
        for (unsigned int i = 0; i < n && !hud; ++i) {
            Atom typ = None;
            int format = 0;
            unsigned long anzahl = 0, rest = 0;
            unsigned char* wert = nullptr;
            const bool unser = XGetWindowProperty(d, kinder[i], pid, 0, 1, False, XA_CARDINAL, &typ,
                                                  &format, &anzahl, &rest, &wert) == Success &&
                               wert && format == 32 && anzahl == 1 &&
                               qint64(*reinterpret_cast<unsigned long*>(wert)) == vokami.pid();
            if (wert) XFree(wert);
            char* name = nullptr;
            if (unser && XFetchName(d, kinder[i], &name) && name)
                if (QString::fromUtf8(name) == QStringLiteral("Vokami HUD")) hud = kinder[i];
            if (name) XFree(name);
        }
        if (kinder) XFree(kinder);
        X11Test::Fenster f;
        Window w = None;
        int x = 0, y = 0;
        unsigned int breite = 0, hoehe = 0, rand = 0, tiefe = 0;
        if (hud && XGetGeometry(d, hud, &w, &x, &y, &breite, &hoehe, &rand, &tiefe)) {
            f.id = hud;
            f.geometrie = QRect(x, y, int(breite), int(hoehe));
            f.ohneFensterManager = true;
        }
        XCloseDisplay(d);
        return f;
    }

    // A field of another program that fills the screen, in front.
    QRect fuelleBildschirm(QtSenkeProzess& senke) {
        const QString id = QString::number(senke.fenster());
        EXPECT_TRUE(Xdotool::fuehreAus({"windowmove", "--sync", id, "0", "0"}));
        EXPECT_TRUE(Xdotool::fuehreAus({"windowsize", "--sync", id, "100%", "100%"}));
        EXPECT_TRUE(senke.aktiviere());
        QRect ziel;
        EXPECT_TRUE(warteBis(
            [&] {
                ziel = X11Test::geometrie(senke.fenster());
                return ziel.width() > 600 && ziel.height() > 400;
            },
            10000));
        return ziel;
    }

    // After an action, its answer in the history window over the field, once the action's
    // HUD and live display have gone (on a busy machine they fade out slowly); the window
    // then.
    X11Test::Fenster warteAufVerlauf(const QRect& ziel) {
        X11Test::Fenster verlauf;
        EXPECT_TRUE(warteBis(
            [&] {
                const auto ueber = eigeneUeber(ziel);
                if (ueber.size() != 1) return false;
                const QString titel = ueber.first().titel;
                if (titel == QStringLiteral("Vokami HUD") || titel == QStringLiteral("Vokami Live"))
                    return false;
                verlauf = ueber.first();
                // Drawn: the screen shows it, not the white field.
                return weissAnteil(X11Test::bildschirm(verlauf.geometrie),
                                   QRect(QPoint(), verlauf.geometrie.size())) < 0.5;
            },
            20000))
            << logText().toStdString();
        verlauf.geometrie = X11Test::geometrie(verlauf.id);
        return verlauf;
    }

    // The field of another program filling the screen, and the first action's answer over
    // it in the history window: where the field lies, and that window.
    struct FeldMitVerlauf {
        QRect ziel;
        X11Test::Fenster verlauf;
    };
    FeldMitVerlauf feldMitVerlauf(QtSenkeProzess& senke) {
        FeldMitVerlauf f;
        f.ziel = fuelleBildschirm(senke);
        if (HasFailure()) return f;
        aktion(QStringLiteral("Welcher Tag ist heute"),
               {sagt(QStringLiteral("Heute ist Dienstag, der vierte Tag der Woche."))});
        if (HasFatalFailure()) return f;
        f.verlauf = warteAufVerlauf(f.ziel);
        return f;
    }
};

class Bildschirmfrage : public BildschirmSitzung, public ::testing::WithParamInterface<bool> {};

} // namespace

TEST_P(Bildschirmfrage, ZeigtDasFensterDahinterOhneUnsereFenster) {
    if (GetParam()) {
        kompositor = std::make_unique<XcompmgrProzess>(x.display());
        ASSERT_TRUE(kompositor->laeuft()) << "xcompmgr läuft nicht";
    }
    schreibeEinstellungen({{"uiSprache", QJsonObject{{"s", "de"}}}});
    starteVokami();
    if (HasFatalFailure()) return;
    QtSenkeProzess senke(QtSenkeProzess::Art::text, QString(), bus.umgebung());
    ASSERT_TRUE(senke.laeuft());
    // The first action's answer: the history window over the field.
    const FeldMitVerlauf feld = feldMitVerlauf(senke);
    if (HasFailure()) return;
    const QRect ziel = feld.ziel;
    X11Test::Fenster verlauf = feld.verlauf;
    const X11Test::Fenster hud = hudFenster();
    ASSERT_NE(hud.id, 0u);
    // The first action's HUD has gone, and the history window stands clear of where the HUD
    // and the live display will show: what lies beneath a window of ours that stays on
    // screen cannot be in the picture without a compositor.
    ASSERT_TRUE(warteBis([&] { return !X11Test::sichtbar(hud.id); }, 20000));
    const QString verlaufId = QString::number(verlauf.id);
    ASSERT_TRUE(Xdotool::fuehreAus({"windowsize", "--sync", verlaufId,
                                    QString::number(verlauf.geometrie.width()), "360"}));
    ASSERT_TRUE(warteBis(
        [&] {
            verlauf.geometrie = X11Test::geometrie(verlauf.id);
            return verlauf.geometrie.height() == 360 &&
                   weissAnteil(X11Test::bildschirm(verlauf.geometrie),
                               QRect(QPoint(), verlauf.geometrie.size())) < 0.5;
        },
        10000));
    ASSERT_TRUE(senke.aktiviere());

    // The question about the window behind it.
    const qsizetype anfragen = backend.chatAnfragen().size();
    const qsizetype logVorher = logText().size();
    aktion(QStringLiteral("Was steht hier"),
           {werkzeugRuf("call_1", "bildschirm_lesen", {{"frage", "Was steht hier?"}}),
            sagt(QStringLiteral("Ein leeres Textfeld.")),
            sagt(QStringLiteral("Da steht nichts."))});
    if (HasFatalFailure()) return;
    QImage bild;
    const QList<Anfrage> alle = backend.chatAnfragen();
    for (qsizetype i = anfragen; i < alle.size() && bild.isNull(); ++i)
        bild = bildAus(alle[i]);
    ASSERT_FALSE(bild.isNull()) << logText().toStdString();
    ASSERT_EQ(bild.size(), ziel.size());
    // Where the history window stood the picture shows the white field (away from the
    // field's edges and the JPEG's blur at the window's border).
    // A field that took longer than our windows step aside (a busy machine) is not waited
    // for: the log says so, and the picture may show what the server left there.
    const bool abgewartet =
        !logText().mid(logVorher).contains(QStringLiteral("ohne weiteres Warten aufgenommen"));
    const QRect dort = verlauf.geometrie.translated(-ziel.topLeft()).adjusted(4, 4, -4, -4);
    if (abgewartet) {
        EXPECT_GT(weissAnteil(bild, dort), 0.98) << "wo unser Fenster war";
    }
    // Nor is the HUD in it, shown as the action started.
    const QRect hudDort = hud.geometrie.translated(-ziel.topLeft()).adjusted(4, 4, -4, -4);
    if (abgewartet) {
        EXPECT_GT(weissAnteil(bild, hudDort), 0.98) << "wo das HUD stand";
    }

    // Our window is back, and drawn.
    EXPECT_TRUE(X11Test::sichtbar(verlauf.id));
    EXPECT_TRUE(warteBis(
        [&] {
            return weissAnteil(X11Test::bildschirm(verlauf.geometrie),
                               QRect(QPoint(), verlauf.geometrie.size())) < 0.5;
        },
        10000));
    beendeSauber();
}

INSTANTIATE_TEST_SUITE_P(Kompositor, Bildschirmfrage, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "MitKompositor" : "OhneKompositor");
});

// An action started over a program that does not repaint (stopped), with the history
// window of the last answer over it and no compositor: the recording starts before the
// picture's wait for the repaint beneath our window begins, that wait ends without the
// repaint and says so, and the HUD, shown as the key went down, stays on screen until the
// key is let go.
class Aktionsstart : public BildschirmSitzung {};

TEST_F(Aktionsstart, WartetNichtAufEinGestopptesProgramm) {
    schreibeEinstellungen({{"uiSprache", QJsonObject{{"s", "de"}}}});
    starteVokami();
    if (HasFatalFailure()) return;
    QtSenkeProzess senke(QtSenkeProzess::Art::text, QString(), bus.umgebung());
    ASSERT_TRUE(senke.laeuft());
    feldMitVerlauf(senke);
    if (HasFailure()) return;
    ASSERT_TRUE(senke.aktiviere());
    const X11Test::Fenster hud = hudFenster();
    ASSERT_NE(hud.id, 0u);
    ASSERT_TRUE(warteBis([&] { return !X11Test::sichtbar(hud.id); }, 20000));

    const qsizetype vorher = logText().size();
    AbbildZeuge zeuge(hud.id);
    ASSERT_TRUE(zeuge.beobachtet());
    ASSERT_EQ(::kill(pid_t(senke.pid()), SIGSTOP), 0);
    QList<QJsonObject> zuege{sagt(QStringLiteral("Gut."))};
    backend.http().skripte("POST", backend.pfad("chat/completions"), naechsterZug(zuege));
    transkript = QStringLiteral("was steht hier");
    const QString nichtGewartet = QStringLiteral("ohne weiteres Warten aufgenommen");
    sprich(tastatur, "Control_R", QStringLiteral("Was steht hier"));
    const QList<bool> bisZumLoslassen = zeuge.wechsel();
    const bool aufgenommen =
        warteBis([&] { return logText().mid(vorher).contains(nichtGewartet); }, 20000);
    ::kill(pid_t(senke.pid()), SIGCONT);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(aufgenommen) << logText().mid(vorher).toStdString();

    EXPECT_EQ(bisZumLoslassen, QList<bool>{true}) << "HUD vom Erscheinen bis zum Loslassen";
    const QString neu = logText().mid(vorher);
    const qsizetype gestartet = neu.indexOf(QStringLiteral("Aufnahme gestartet"));
    const qsizetype beiseite = neu.indexOf(QStringLiteral("eigene Fenster beiseite"));
    ASSERT_GE(gestartet, 0) << neu.toStdString();
    ASSERT_GE(beiseite, 0) << neu.toStdString();
    EXPECT_LT(gestartet, beiseite) << neu.toStdString();
    EXPECT_LT(beiseite, neu.indexOf(nichtGewartet)) << neu.toStdString();
    ASSERT_TRUE(warteBis([&] { return fertig() >= 2; }, 60000)) << logText().toStdString();
    beendeSauber();
}
