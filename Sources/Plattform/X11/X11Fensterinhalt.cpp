#include "Plattform/X11/X11Fensterinhalt.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

// X11 last: its macros clash with Qt's headers.
#include <xcb/xcb.h>

namespace X11Fensterinhalt {
namespace {
struct Frei {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Antwort = std::unique_ptr<T, Frei>;

// Bits per pixel the server uses for images of this depth.
int bitsProPixel(xcb_connection_t* c, uint8_t tiefe) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == tiefe) return it.data->bits_per_pixel;
    return 0;
}
} // namespace

QImage lies(unsigned long fenster, QString& fehler) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) {
        fehler = QStringLiteral("keine X-Verbindung");
        return {};
    }
    const auto w = xcb_window_t(fenster);
    Antwort<xcb_get_geometry_reply_t> geo(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (!geo || geo->width == 0 || geo->height == 0) {
        fehler = QStringLiteral("Fenster nicht gefunden");
        return {};
    }
    // Little-endian 32-bit pixels of a true-colour visual: what every common desktop has.
    const xcb_setup_t* setup = xcb_get_setup(c);
    if ((geo->depth != 24 && geo->depth != 32) || bitsProPixel(c, geo->depth) != 32 ||
        setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        fehler = QStringLiteral("Farbtiefe %1 nicht unterstützt").arg(geo->depth);
        return {};
    }
    xcb_generic_error_t* xfehler = nullptr;
    Antwort<xcb_get_image_reply_t> bild(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, geo->width, geo->height, ~0u),
        &xfehler));
    if (xfehler || !bild) {
        std::free(xfehler);
        fehler = QStringLiteral("Aufnahme fehlgeschlagen");
        return {};
    }
    const int breite = geo->width, hoehe = geo->height;
    if (xcb_get_image_data_length(bild.get()) < breite * hoehe * 4) {
        fehler = QStringLiteral("Aufnahme unvollständig");
        return {};
    }
    return QImage(xcb_get_image_data(bild.get()), breite, hoehe, breite * 4,
                  geo->depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
        .copy();
}

} // namespace X11Fensterinhalt
