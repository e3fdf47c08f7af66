/*
 * Opens a window and reads its key presses on a thread, turning keysyms into text. The constructor
 * does the setup and starts the thread last; from then on laufe is the one reading the connection.
 * sperre_ guards text_ and tasten_, which text and tasten return as copies. The destructor sets
 * ende_ and joins the thread before closing the display it uses.
 */
#include "Hilfen/XlibSenke.h"

#include <poll.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

XlibSenke::XlibSenke() {
    d_ = XOpenDisplay(nullptr);
    if (!d_) return;
    const int schirm = DefaultScreen(d_);
    const Window w = XCreateSimpleWindow(d_, RootWindow(d_, schirm), 50, 50, 400, 200, 0,
                                         BlackPixel(d_, schirm), WhitePixel(d_, schirm));
    XSelectInput(d_, w, KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask);
    XClassHint klasse{const_cast<char*>("xlibsenke"), const_cast<char*>("XlibSenke")};
    XSetClassHint(d_, w, &klasse);
    XStoreName(d_, w, "XlibSenke");
    const long pid = ::getpid();
    XChangeProperty(d_, w, XInternAtom(d_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(d_, w);
    XSync(d_, False);
    fenster_ = w;
    faden_ = std::thread([this] { laufe(); });
}

XlibSenke::~XlibSenke() {
    ende_ = true;
    if (faden_.joinable()) faden_.join();
    if (d_) XCloseDisplay(d_);
}

QString XlibSenke::text() const {
    std::lock_guard lock(sperre_);
    return text_;
}

std::vector<XlibSenke::Taste> XlibSenke::tasten() const {
    std::lock_guard lock(sperre_);
    return tasten_;
}

void XlibSenke::leere() {
    std::lock_guard lock(sperre_);
    text_.clear();
    tasten_.clear();
}

void XlibSenke::laufe() {
    pollfd pfd{ConnectionNumber(d_), POLLIN, 0};
    while (!ende_) {
        // Events may already sit in Xlib's queue, where poll on the socket would not report them,
        // so XPending is asked first. The 20 ms limit bounds how long ende_ goes unnoticed.
        if (!XPending(d_)) {
            ::poll(&pfd, 1, 20);
            continue;
        }
        XEvent e;
        XNextEvent(d_, &e);
        // Without the refresh, XLookupString would go on using the cached mapping after keycodes
        // are reassigned.
        if (e.type == MappingNotify) {
            XRefreshKeyboardMapping(&e.xmapping);
            continue;
        }
        if (e.type != KeyPress) continue;
        char puffer[16];
        KeySym ks = NoSymbol;
        XLookupString(&e.xkey, puffer, sizeof puffer, &ks, nullptr);
        std::lock_guard lock(sperre_);
        // Recorded before the shortcut check, so tasten also lists presses that add no text.
        tasten_.push_back({ks, e.xkey.state});
        if (e.xkey.state & (ControlMask | Mod1Mask | Mod4Mask)) continue; // a shortcut
        if (ks == XK_BackSpace) {
            if (!text_.isEmpty()) {
                // A character beyond U+FFFF takes two UTF-16 units, and both must go.
                const int n = text_.size() >= 2 && text_.back().isLowSurrogate() ? 2 : 1;
                text_.chop(n);
            }
        } else if (ks == XK_Return) {
            text_ += u'\n';
        } else if (ks == XK_Tab) {
            text_ += u'\t';
        } else if ((ks >= 0x20 && ks <= 0x7e) || (ks >= 0xa0 && ks <= 0xff)) {
            // Latin-1 keysyms equal their code points: 0xe4 is U+00E4.
            text_ += QChar(static_cast<char16_t>(ks));
        } else if (ks >= 0x01000100 && ks <= 0x0110ffff) {
            // Unicode keysyms are the code point plus 0x01000000: 0x0101f600 gives U+1F600.
            const char32_t z = static_cast<char32_t>(ks - 0x01000000);
            text_ += QString::fromUcs4(&z, 1);
        }
    }
}
