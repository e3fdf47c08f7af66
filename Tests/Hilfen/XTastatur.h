#pragma once

struct _XDisplay;

// The user's keyboard in X tests: XTest key events on a connection of its own, each
// flushed and synced so the server has them when a call returns.
class XTastatur {
public:
    XTastatur(); // $DISPLAY
    ~XTastatur();
    XTastatur(const XTastatur&) = delete;
    XTastatur& operator=(const XTastatur&) = delete;

    // X keycode of a keysym name ("Control_L", "l"); 0 when unknown.
    int keycode(const char* keysym) const;
    void druecke(int keycode);
    void lasse(int keycode);
    void tippe(int keycode); // press and release

private:
    _XDisplay* d_ = nullptr;
};
