/*
 * Looks up keycodes in the server's keyboard mapping and injects presses and releases through
 * XTEST; a key pressed with druecke stays down until lasse releases it, which tippe does at once.
 */
#include "XTastatur.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

XTastatur::XTastatur()
    : d_(XOpenDisplay(nullptr)) {}

XTastatur::~XTastatur() {
    if (d_) XCloseDisplay(d_);
}

int XTastatur::keycode(const char* keysym) const {
    return XKeysymToKeycode(d_, XStringToKeysym(keysym));
}

void XTastatur::druecke(int keycode) {
    XTestFakeKeyEvent(d_, unsigned(keycode), True, CurrentTime);
    XSync(d_, False);
}

void XTastatur::lasse(int keycode) {
    XTestFakeKeyEvent(d_, unsigned(keycode), False, CurrentTime);
    XSync(d_, False);
}

void XTastatur::tippe(int keycode) {
    druecke(keycode);
    lasse(keycode);
}
