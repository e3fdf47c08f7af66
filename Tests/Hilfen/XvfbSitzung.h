#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <sys/types.h>

// A private X server for one test (Xvfb -displayfd, so parallel tests never collide),
// optionally with openbox as window manager and trayer as tray host. Stops everything in
// the destructor.
class XvfbSitzung {
public:
    struct Optionen {
        QSize groesse{1280, 800};
        bool fensterManager = false;
        // A tray host (trayer, XEmbed) along the top edge, so programs show their tray
        // icon; the server counts as running once it owns the tray selection.
        bool infobereich = false;
        bool setzeDisplay = true; // export DISPLAY for this process
        QList<QByteArray> zusatz; // more Xvfb arguments, e.g. {"-extension", "XTEST"}
    };

    XvfbSitzung();
    explicit XvfbSitzung(Optionen optionen);
    ~XvfbSitzung();
    XvfbSitzung(const XvfbSitzung&) = delete;
    XvfbSitzung& operator=(const XvfbSitzung&) = delete;

    bool laeuft() const { return !display_.isEmpty(); }
    QString display() const { return display_; } // ":N"
    // Kills the X server at once (SIGKILL), as a crash or a logout takes it away from its
    // clients; the display name stays for the test's checks.
    void brichAb();

private:
    bool starteFensterManager();
    bool starteInfobereich();
    static void beende(pid_t& pid);

    QString display_;
    QByteArray altesDisplay_;
    bool displayGesetzt_ = false;
    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
    pid_t tray_ = -1;
};
