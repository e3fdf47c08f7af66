/*
 * Provides a window that takes the focus and helpers that ask the X server directly about windows
 * and focus. Each query opens and closes its own display connection, so the answer does not rest
 * on Qt's view of the state.
 */
#include "Hilfen/FokusSenke.h"

#include "Hilfen/Warten.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// Xlib last: its macros break Qt and GoogleTest headers.
#include <X11/Xlib.h>

FokusSenke::FokusSenke() {
    setWindowTitle(QStringLiteral("Senke"));
    auto* layout = new QVBoxLayout(this);
    feld = new QLineEdit(this);
    layout->addWidget(feld);
    setGeometry(0, 300, 1280, 500);
}

void FokusSenke::mousePressEvent(QMouseEvent*) {
    ++klicks;
}

XFenster frageX(WId id) {
    XFenster e;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return e;
    XWindowAttributes a;
    if (XGetWindowAttributes(d, Window(id), &a)) {
        e.gefunden = true;
        // IsViewable requires the window and all its ancestors to be mapped.
        e.sichtbar = a.map_state == IsViewable;
        e.ohneFensterManager = a.override_redirect;
        int x = 0, y = 0;
        Window kind;
        // The attributes give a position relative to the parent, which may be a window manager's
        // frame, so the window's origin is translated to root coordinates.
        XTranslateCoordinates(d, Window(id), DefaultRootWindow(d), 0, 0, &x, &y, &kind);
        e.geometrie = QRect(x, y, a.width, a.height);
    }
    XCloseDisplay(d);
    return e;
}

WId xFokus() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 0;
    Window f = 0;
    int zurueck = 0;
    XGetInputFocus(d, &f, &zurueck);
    XCloseDisplay(d);
    return WId(f);
}

// The window manager may give the focus to the client window or its frame's child; we
// compare with the client.
bool hatFokus(FokusSenke& s) {
    return QApplication::activeWindow() == &s && s.feld->hasFocus() && xFokus() == s.winId();
}

FokusSenke& zeigeSenke(std::unique_ptr<FokusSenke>& senke) {
    senke = std::make_unique<FokusSenke>();
    senke->show();
    senke->activateWindow();
    senke->feld->setFocus();
    // A timeout records a failure but does not stop the test; the sink is returned all the same.
    EXPECT_TRUE(warteBis([&] { return hatFokus(*senke); }, 10000));
    return *senke;
}
