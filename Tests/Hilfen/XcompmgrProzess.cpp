/*
 * Starts xcompmgr with DISPLAY changed in the child's environment alone, then polls over a
 * temporary connection until the compositing selection has an owner.
 */
#include "Hilfen/XcompmgrProzess.h"

#include "Hilfen/Warten.h"

#include <QProcessEnvironment>

// X11 last: its macros clash with Qt's headers.
#include <X11/Xlib.h>

XcompmgrProzess::XcompmgrProzess(const QString& display) {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("DISPLAY"), display);
    prozess_.setProcessEnvironment(umgebung);
    prozess_.start(QStringLiteral("xcompmgr"), {});
    Display* d = XOpenDisplay(display.toLatin1().constData());
    if (!d) return;
    // The suffix S0 names screen 0; a compositor on another screen would not satisfy the wait.
    const Atom auswahl = XInternAtom(d, "_NET_WM_CM_S0", False);
    laeuft_ = prozess_.waitForStarted(10000) &&
              warteBis([&] { return XGetSelectionOwner(d, auswahl) != None; }, 20000);
    XCloseDisplay(d);
}

XcompmgrProzess::~XcompmgrProzess() {
    prozess_.terminate();
    // kill follows if terminate has not ended it within 5 s.
    if (!prozess_.waitForFinished(5000)) prozess_.kill();
}
