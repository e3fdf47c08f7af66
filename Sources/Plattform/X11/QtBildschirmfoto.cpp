#include "Plattform/X11/QtBildschirmfoto.h"

#include "Plattform/Anzeige/X11Kompositor.h"
#include "Plattform/Anzeigesitzung.h"
#include "Plattform/X11/X11Fensterinhalt.h"
#include "Plattform/X11/X11Freilegung.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPromise>
#include <QScreen>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdlib>
#include <vector>

// X11 last: its macros clash with Qt's headers.
#include <xcb/xcb.h>

std::unique_ptr<Bildschirmfoto> erzeugeBildschirmfoto() {
    return std::make_unique<QtBildschirmfoto>();
}

namespace {

// What a picture needs once the main thread has handed it over.
struct Auftrag {
    quint64 ziel = 0;
    xcb_connection_t* qt = nullptr;
    QRect rahmen;                      // the window (or screen), root coordinates
    QRect bereich;                     // the part of it on the screen
    std::vector<unsigned long> eigene; // our windows on screen when asked
    bool eigeneDarueber = false;       // a floating one of them lay over the part
    X11Fensterinhalt::Anfrage vorher;  // the screen there (or the window's own contents)
    bool fensterInhalt = false;        // vorher holds the window's own contents
    qreal pixelVerhaeltnis = 1;
};

xcb_connection_t* qtVerbindung() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// A window of ours outside the window manager's care: it floats over the others.
bool schwebt(const QWindow& w) {
    return w.flags().testFlag(Qt::X11BypassWindowManagerHint) || w.type() == Qt::Popup ||
           w.type() == Qt::ToolTip;
}

Bildschirmaufnahme ergebnis(QImage bild, const QString& fehler, qreal pixelVerhaeltnis) {
    if (bild.isNull())
        return {{}, fehler.isEmpty() ? QStringLiteral("Aufnahme fehlgeschlagen") : fehler};
    // Logical size, as the window manager lays windows out.
    if (pixelVerhaeltnis != 1.0)
        bild = bild.scaled((QSizeF(bild.size()) / pixelVerhaeltnis).toSize(), Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
    return {bild, {}};
}

// The screen's part once more, while our windows that lay over it step aside; what this
// program showed after the picture was asked for is taken from the first grab.
QImage ohneEigene(const Auftrag& a, const QImage& vorher, QString& fehler) {
    const X11Freilegung frei(a.eigene, a.bereich);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    QImage bild;
    if (!xcb_connection_has_error(c)) {
        const xcb_screen_t* schirm = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        bild = X11Fensterinhalt::hole(
            X11Fensterinhalt::frage(c, schirm->root, a.bereich, schirm->root_depth), fehler);
    }
    xcb_disconnect(c);
    const QRegion spaeter = frei.spaeterGezeigte(a.eigene).translated(-a.bereich.topLeft());
    if (!bild.isNull() && !spaeter.isEmpty() && vorher.size() == bild.size()) {
        QPainter p(&bild);
        p.setClipRegion(spaeter);
        p.drawImage(0, 0, vorher);
    }
    return bild;
}

// The window's whole size, as a window's own contents have it: what lies off the screen
// stays black.
QImage ganzesFenster(const Auftrag& a, QImage teil) {
    if (teil.isNull() || a.rahmen == a.bereich) return teil;
    QImage ganz(a.rahmen.size(), teil.format());
    ganz.fill(Qt::black);
    QPainter p(&ganz);
    p.drawImage(a.bereich.topLeft() - a.rahmen.topLeft(), teil);
    return ganz;
}

// On a pool thread, with what the first grab gave.
Bildschirmaufnahme nimmAbseits(const Auftrag& a, const QImage& vorher, QString fehler) {
    if (a.fensterInhalt && !vorher.isNull()) return ergebnis(vorher, {}, a.pixelVerhaeltnis);
    if (!a.fensterInhalt && !a.eigeneDarueber)
        return ergebnis(ganzesFenster(a, vorher), fehler, a.pixelVerhaeltnis);
    fehler.clear();
    const QImage bild = ohneEigene(a, a.fensterInhalt ? QImage() : vorher, fehler);
    return ergebnis(ganzesFenster(a, bild), fehler, a.pixelVerhaeltnis);
}

QFuture<Bildschirmaufnahme> sofort(const QString& fehler) {
    return QtFuture::makeReadyFuture(Bildschirmaufnahme{{}, fehler});
}

} // namespace

QFuture<Bildschirmaufnahme> QtBildschirmfoto::nimm(quint64 fenster) {
    if (Anzeigesitzung::istWayland())
        return sofort(QStringLiteral("unter Wayland nicht verfügbar"));
    QScreen* schirm = QGuiApplication::primaryScreen();
    if (!schirm) return sofort(QStringLiteral("kein Bildschirm"));
    Auftrag a;
    a.ziel = fenster;
    a.qt = qtVerbindung();
    if (!a.qt) return sofort(QStringLiteral("keine X-Verbindung"));
    a.pixelVerhaeltnis = schirm->devicePixelRatio();
    const xcb_screen_t* wurzel = xcb_setup_roots_iterator(xcb_get_setup(a.qt)).data;
    const QRect ganz(0, 0, wurzel->width_in_pixels, wurzel->height_in_pixels);
    a.bereich = ganz;
    int tiefe = 0;
    if (fenster != 0) {
        const auto w = xcb_window_t(fenster);
        // Errors taken here, or Qt would report a window that went meanwhile as its own.
        xcb_generic_error_t *fehlerGeo = nullptr, *fehlerOrt = nullptr;
        auto* geo = xcb_get_geometry_reply(a.qt, xcb_get_geometry(a.qt, w), &fehlerGeo);
        auto* ort = xcb_translate_coordinates_reply(
            a.qt, xcb_translate_coordinates(a.qt, w, wurzel->root, 0, 0), &fehlerOrt);
        if (geo && ort) {
            tiefe = geo->depth;
            a.bereich = QRect(ort->dst_x, ort->dst_y, geo->width, geo->height);
        }
        for (void* p : {static_cast<void*>(geo), static_cast<void*>(ort),
                        static_cast<void*>(fehlerGeo), static_cast<void*>(fehlerOrt)})
            std::free(p);
        if (!tiefe) return sofort(QStringLiteral("Fenster nicht gefunden"));
    }
    // The picture shows the other programs as the user sees them, without ours on top. A
    // compositor keeps every window whole: its own contents are the picture. Without one
    // the screen is read as it is now, before anything shown after this call.
    a.rahmen = a.bereich;
    a.bereich &= ganz;
    a.fensterInhalt = fenster != 0 && X11Kompositor().aktiv();
    if (a.fensterInhalt)
        a.vorher = X11Fensterinhalt::frage(a.qt, fenster, QRect(QPoint(), a.rahmen.size()), tiefe);
    else if (a.bereich.isEmpty())
        return sofort(QStringLiteral("Fenster nicht auf dem Bildschirm"));
    else
        a.vorher = X11Fensterinhalt::frage(a.qt, wurzel->root, a.bereich, wurzel->root_depth);
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (!w->handle() || !w->isVisible()) continue;
        // A grab of one of our own windows: it could not repaint while it stepped aside.
        if (w->winId() == fenster) {
            a.eigene.clear();
            a.eigeneDarueber = false;
            break;
        }
        a.eigene.push_back(w->winId());
        const QRect rahmen(w->geometry().topLeft() * w->devicePixelRatio(),
                           w->geometry().size() * w->devicePixelRatio());
        a.eigeneDarueber = a.eigeneDarueber || (schwebt(*w) && rahmen.intersects(a.bereich));
    }
    auto versprechen = std::make_shared<QPromise<Bildschirmaufnahme>>();
    versprechen->start();
    QFuture<Bildschirmaufnahme> zukunft = versprechen->future();
    // After the caller's turn: a recording's start shows its HUD and opens the microphone
    // before anything of ours steps aside.
    QMetaObject::invokeMethod(
        qGuiApp,
        [a = std::move(a), versprechen] {
            // Qt's connection is read on the main thread only. The answer came while the
            // caller's turn ran; the round trip puts every request Qt sent so far (the
            // windows the caller showed) on the server before those of our own connections.
            QString fehler;
            const QImage vorher = X11Fensterinhalt::hole(a.vorher, fehler);
            std::free(xcb_get_input_focus_reply(a.qt, xcb_get_input_focus(a.qt), nullptr));
            QFuture<void> arbeit = QtConcurrent::run([a, versprechen, vorher, fehler] {
                versprechen->addResult(nimmAbseits(a, vorher, fehler));
                versprechen->finish();
            });
            Q_UNUSED(arbeit);
        },
        Qt::QueuedConnection);
    return zukunft;
}

bool QtBildschirmfoto::moeglich() {
    if (Anzeigesitzung::istWayland()) return false;
    QScreen* schirm = QGuiApplication::primaryScreen();
    return schirm && !schirm->grabWindow(0, 0, 0, 1, 1).isNull();
}
