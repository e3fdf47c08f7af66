#pragma once

#include <QSize>

#include <vector>

struct _XDisplay;

// A plain X window that records the key events it receives, as an application would
// see them. Its _NET_WM_PID is this process unless a test poses as another program. Without a
// window manager it takes the focus itself; with one it asks for it.
class XSenke {
public:
    struct Optionen {
        QSize groesse{300, 200};
        bool vollbild = false; // _NET_WM_STATE_FULLSCREEN before mapping
        long pid = 0;          // _NET_WM_PID; 0: this process
    };
    struct Taste {
        int keycode;
        bool runter;
        friend bool operator==(const Taste&, const Taste&) = default;
    };

    XSenke(); // $DISPLAY
    explicit XSenke(Optionen optionen);
    ~XSenke();
    XSenke(const XSenke&) = delete;
    XSenke& operator=(const XSenke&) = delete;

    // Mapped and focused (waits up to 5 s).
    bool bereit() const { return bereit_; }
    unsigned long fenster() const { return fenster_; }

    // Everything received so far, reading what has arrived.
    const std::vector<Taste>& empfangen();
    bool hat(int keycode, bool runter);
    // Waits until the key's event arrived (up to maxMs).
    bool warteAuf(int keycode, bool runter, int maxMs = 5000);
    // The window's size as the X server has it now.
    QSize groesse();

private:
    void lese();
    bool fokussiere();

    _XDisplay* d_ = nullptr;
    unsigned long fenster_ = 0;
    bool bereit_ = false;
    std::vector<Taste> empfangen_;
};
