/*
 * Sets which part of a window takes pointer input, through XFixes on Qt's own Xlib connection.
 */
#include "Plattform/X11/X11Eingabeform.h"

#include <QGuiApplication>

#include <vector>

// Xlib last: its macros break Qt headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

void X11Eingabeform::setze(quint64 fenster, const QRegion& bereich) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* anzeige = x11 ? x11->display() : nullptr;
    if (!anzeige || fenster == 0) return;
    if (bereich.isEmpty()) {
        // None removes the input shape, so an empty region makes the whole window take input
        // again; it does not make the window click-through.
        XFixesSetWindowShapeRegion(anzeige, Window(fenster), ShapeInput, 0, 0, None);
    } else {
        std::vector<XRectangle> rechtecke;
        rechtecke.reserve(std::size_t(bereich.rectCount()));
        for (const QRect& r : bereich)
            rechtecke.push_back({short(r.x()), short(r.y()), static_cast<unsigned short>(r.width()),
                                 static_cast<unsigned short>(r.height())});
        const XserverRegion region =
            XFixesCreateRegion(anzeige, rechtecke.data(), int(rechtecke.size()));
        XFixesSetWindowShapeRegion(anzeige, Window(fenster), ShapeInput, 0, 0, region);
        // The server handles requests in order and keeps its own copy of the shape, so the region
        // can go at once.
        XFixesDestroyRegion(anzeige, region);
    }
    // Xlib only buffers the requests; without the flush the new shape could wait for later
    // traffic.
    XFlush(anzeige);
}

std::unique_ptr<Eingabeform> erzeugeEingabeform() {
    return std::make_unique<X11Eingabeform>();
}
