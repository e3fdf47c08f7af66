/*
 * Starts Xvfb, learns its display number through a pipe and then, on request, starts openbox and
 * trayer on that display. Each helper counts as ready once its mark is seen on the server: a
 * window property for openbox, a selection owner for trayer. If one fails, everything is stopped
 * and display_ is cleared, which makes laeuft false. beende sets each pid to -1, so the destructor
 * can run over processes already stopped.
 */
#include "XvfbSitzung.h"

#include <QDeadlineTimer>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Forks and execs in a process group of its own, so beende can reach the program's children too.
// offenesFd is the one descriptor above 2 that the child keeps.
pid_t starte(const QList<QByteArray>& argumente, const QByteArray& display, int offenesFd = -1) {
    // The pointers refer into argumente, which must outlive the exec; the array is built before
    // the fork.
    std::vector<char*> argv;
    for (const auto& a : argumente)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        if (!display.isEmpty()) ::setenv("DISPLAY", display.constData(), 1);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        if (qEnvironmentVariableIsEmpty("VOKAMI_TEST_XLOG")) ::dup2(null, STDERR_FILENO);
        // Inherited descriptors, such as the pipe's read end or another server's connection, would
        // otherwise stay open in the child.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != offenesFd) ::close(fd);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

bool hatFensterManager(Display* d) {
    const Atom pruef = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom typ = None;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* daten = nullptr;
    const int ok = XGetWindowProperty(d, DefaultRootWindow(d), pruef, 0, 1, False, XA_WINDOW, &typ,
                                      &format, &n, &rest, &daten);
    // A missing property leaves typ at None, so the type and count are checked besides the return
    // code.
    const bool da = ok == Success && typ == XA_WINDOW && n == 1;
    if (daten) XFree(daten);
    return da;
}
} // namespace

XvfbSitzung::XvfbSitzung()
    : XvfbSitzung(Optionen{}) {}

XvfbSitzung::XvfbSitzung(Optionen optionen) {
    int rohr[2];
    if (::pipe(rohr) != 0) return;
    const QByteArray fd = QByteArray::number(rohr[1]);
    const QByteArray bildschirm = QByteArray::number(optionen.groesse.width()) + "x" +
                                  QByteArray::number(optionen.groesse.height()) + "x24";
    // Without -noreset the server would reset when its last client leaves, as can happen between
    // two short connections.
    QList<QByteArray> argumente{"Xvfb",     "-displayfd", fd,          "-screen",
                                "0",        bildschirm,   "-nolisten", "tcp",
                                "-noreset", "+extension", "Composite"};
    argumente += optionen.zusatz;
    xvfb_ = starte(argumente, {}, rohr[1]);
    ::close(rohr[1]);
    QByteArray gelesen;
    char puffer[32];
    ssize_t n = 0;
    // Reads up to the newline, as the number may arrive in pieces. The parent has closed its write
    // end, so if Xvfb dies read returns 0 and the loop ends. "99\n" becomes display ":99".
    while (!gelesen.contains('\n') && (n = ::read(rohr[0], puffer, sizeof puffer)) > 0)
        gelesen.append(puffer, n);
    ::close(rohr[0]);
    bool ok = false;
    const int nummer = gelesen.trimmed().toInt(&ok);
    if (!ok) {
        beende(xvfb_);
        return;
    }
    display_ = QStringLiteral(":%1").arg(nummer);
    if (optionen.setzeDisplay) {
        altesDisplay_ = qgetenv("DISPLAY");
        qputenv("DISPLAY", display_.toLatin1());
        displayGesetzt_ = true;
    }
    // The window manager comes first; if it fails, the tray is not started and tray_ stays -1.
    if ((optionen.fensterManager && !starteFensterManager()) ||
        (optionen.infobereich && !starteInfobereich())) {
        // Clients go before the server they are connected to.
        beende(tray_);
        beende(wm_);
        beende(xvfb_);
        display_.clear();
    }
}

bool XvfbSitzung::starteFensterManager() {
    wm_ = starte({"openbox", "--sm-disable"}, display_.toLatin1());
    Display* d = XOpenDisplay(display_.toLatin1().constData());
    if (!d) return false;
    QDeadlineTimer frist(10000);
    bool bereit = false;
    // Assigns before testing the deadline, so bereit holds the latest answer when time runs out.
    while (!(bereit = hatFensterManager(d)) && !frist.hasExpired())
        QThread::msleep(20);
    XCloseDisplay(d);
    return bereit;
}

bool XvfbSitzung::starteInfobereich() {
    tray_ = starte({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                    "--height", "32", "--SetDockType", "true", "--SetPartialStrut", "true",
                    "--expand", "true", "--transparent", "false"},
                   display_.toLatin1());
    Display* d = XOpenDisplay(display_.toLatin1().constData());
    if (!d) return false;
    const Atom auswahl = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
    QDeadlineTimer frist(10000);
    bool bereit = false;
    while (!(bereit = XGetSelectionOwner(d, auswahl) != None) && !frist.hasExpired())
        QThread::msleep(20);
    XCloseDisplay(d);
    return bereit;
}

void XvfbSitzung::beende(pid_t& pid) {
    // Must come first: kill with a pid of 0 or -1 would address whole sets of processes.
    if (pid <= 0) return;
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    QDeadlineTimer frist(3000);
    int status = 0;
    // waitpid gives 0 while the child runs; once it has ended, this also reaps it, leaving no
    // zombie.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (frist.hasExpired()) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        QThread::msleep(5);
    }
    pid = -1;
}

void XvfbSitzung::brichAb() {
    if (xvfb_ <= 0) return;
    ::kill(xvfb_, SIGKILL);
    int status = 0;
    ::waitpid(xvfb_, &status, 0);
    // Keeps the destructor from signalling a pid the system may have reused.
    xvfb_ = -1;
}

XvfbSitzung::~XvfbSitzung() {
    beende(tray_);
    beende(wm_);
    beende(xvfb_);
    if (displayGesetzt_) {
        // qgetenv gives an empty array for an unset variable, so DISPLAY is then removed.
        if (altesDisplay_.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", altesDisplay_);
    }
}
