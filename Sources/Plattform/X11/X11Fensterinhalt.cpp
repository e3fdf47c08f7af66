/*
 * Reads the pixels of a window or other drawable over XCB in two steps. frage() sends the GetImage
 * request and keeps its sequence number in an Anfrage; hole() waits for that answer, checks it and
 * builds the image. lies() joins both for a whole window, after asking for its size and depth.
 */
#include "Plattform/X11/X11Fensterinhalt.h"

#include <cstdlib>
#include <memory>

// X11 last: its macros clash with Qt's headers.
#include <xcb/xcb.h>

namespace X11Fensterinhalt {
namespace {
// XCB allocates replies with malloc, so they must be released with free, not delete.
struct Frei {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Antwort = std::unique_ptr<T, Frei>;

// Bits per pixel the server uses for images of this depth.
int bitsProPixel(xcb_connection_t* c, int tiefe) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == tiefe) return it.data->bits_per_pixel;
    // A depth the server does not list gives 0, which hole() then rejects as not being 32 bits.
    return 0;
}
} // namespace

Anfrage frage(xcb_connection_t* c, unsigned long zeichnung, const QRect& bereich, int tiefe) {
    if (!c || bereich.isEmpty()) return {};
    const xcb_get_image_cookie_t k = xcb_get_image(
        c, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_drawable_t(zeichnung), int16_t(bereich.x()),
        int16_t(bereich.y()), uint16_t(bereich.width()), uint16_t(bereich.height()), ~0u);
    // The sequence number is all that is needed to rebuild the cookie in hole().
    return {c, k.sequence, tiefe, bereich};
}

QImage hole(const Anfrage& a, QString& fehler) {
    if (!a.verbindung || a.nummer == 0) {
        fehler = QStringLiteral("keine Anfrage");
        return {};
    }
    xcb_generic_error_t* xfehler = nullptr;
    Antwort<xcb_get_image_reply_t> bild(
        xcb_get_image_reply(a.verbindung, xcb_get_image_cookie_t{a.nummer}, &xfehler));
    if (xfehler || !bild) {
        std::free(xfehler);
        fehler = QStringLiteral("Aufnahme fehlgeschlagen");
        return {};
    }
    // Little-endian 32-bit pixels of a true-colour visual: what every common desktop has.
    const xcb_setup_t* setup = xcb_get_setup(a.verbindung);
    if ((a.tiefe != 24 && a.tiefe != 32) || bitsProPixel(a.verbindung, a.tiefe) != 32 ||
        setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        fehler = QStringLiteral("Farbtiefe %1 nicht unterstützt").arg(a.tiefe);
        return {};
    }
    const int breite = a.bereich.width(), hoehe = a.bereich.height();
    // Four bytes per pixel without row padding: 100 by 50 pixels need 20000 bytes. A shorter
    // answer would let QImage read past its end.
    if (xcb_get_image_data_length(bild.get()) < breite * hoehe * 4) {
        fehler = QStringLiteral("Aufnahme unvollständig");
        return {};
    }
    // This QImage only wraps the reply's memory, which bild frees on return; copy() gives the
    // result pixels of its own.
    return QImage(xcb_get_image_data(bild.get()), breite, hoehe, breite * 4,
                  a.tiefe == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
        .copy();
}

QImage lies(xcb_connection_t* c, unsigned long fenster, QString& fehler) {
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
    // The server's geometry supplies the depth that hole() needs to choose the image format.
    return hole(frage(c, fenster, QRect(0, 0, geo->width, geo->height), geo->depth), fehler);
}

} // namespace X11Fensterinhalt
