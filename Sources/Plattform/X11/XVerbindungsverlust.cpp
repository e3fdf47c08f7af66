#include "Plattform/X11/XVerbindungsverlust.h"

#include "Plattform/Unix/Prozessende.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <pthread.h>

// X11 last: its macros clash with Qt's headers.
#include <X11/Xlib.h>

namespace XVerbindungsverlust {

namespace {

// Long enough for the main thread's own end (tool servers, the flush) to come first.
constexpr auto nachfrist = std::chrono::seconds(30);

std::atomic<bool> verlorenFlag{false};
std::atomic<bool> angefragt{false};
std::atomic<bool> endeBegonnen{false};
pthread_t hauptfaden;
std::function<void()> endeFn; // main thread only
QtMessageHandler vorigerBehandler = nullptr;
// Who met the loss first, for the log line: which end it took depends on it.
std::mutex ersterSperre;
QString ersterName;

bool aufHauptfaden() {
    return pthread_equal(pthread_self(), hauptfaden) != 0;
}

[[noreturn]] void beendeProzess() {
    // As a quit does: a write that failed before is tried once more, and the log reaches disk.
    Speicher::sichereZumEnde(5000);
    log().warte(2000);
    Prozessende::ohneBibliotheksabbau(0);
}

QString merkeErsten(const QString& wer) {
    std::lock_guard sperre(ersterSperre);
    if (ersterName.isEmpty()) ersterName = wer;
    return ersterName;
}

[[noreturn]] void endeAufHauptfaden(const QString& wer) {
    // An X call inside the end itself meets the dead connection again: straight to the exit.
    if (endeBegonnen.exchange(true)) beendeProzess();
    log().schreibe(
        QStringLiteral("X-Verbindung verloren (%1): Vokami beendet sich").arg(merkeErsten(wer)));
    if (auto ende = std::exchange(endeFn, nullptr)) ende();
    beendeProzess();
}

// An I/O error handler must not return: Xlib would exit() right after it.
[[noreturn]] void gesehen(const char* wer) {
    verlorenFlag.store(true);
    QString name = QString::fromLatin1(wer);
    if (aufHauptfaden()) endeAufHauptfaden(name);
    char faden[16] = {};
    if (pthread_getname_np(pthread_self(), faden, sizeof faden) == 0 && faden[0] != 0)
        name += QStringLiteral(", ") + QString::fromLatin1(faden);
    merkeErsten(name);
    const bool erster = !angefragt.exchange(true);
    if (erster) {
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [name] { endeAufHauptfaden(name); }, Qt::QueuedConnection);
    }
    // The display's lock stays with this thread: nothing may touch it again.
    const auto bis = std::chrono::steady_clock::now() + nachfrist;
    while (!erster || std::chrono::steady_clock::now() < bis)
        std::this_thread::sleep_for(std::chrono::seconds(1));
    // The main thread never came to it (stuck in a join on a parked thread, say).
    if (!endeBegonnen.exchange(true)) {
        log().schreibe(
            QStringLiteral("X-Verbindung verloren (%1): Ende ohne Hauptfaden").arg(name));
        beendeProzess();
    }
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

int ioFehler(Display*) {
    gesehen("Xlib");
}

void ioExit(Display*, void*) {
    gesehen("Xlib");
}

void nachricht(QtMsgType art, const QMessageLogContext& kontext, const QString& text) {
    if (vorigerBehandler) vorigerBehandler(art, kontext, text);
    // Qt's xcb connection: a warning, then exit(1) on the main thread.
    if (art == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke")) &&
        aufHauptfaden())
        gesehen("Qt");
}

} // namespace

void installiere() {
    hauptfaden = pthread_self();
    XSetIOErrorHandler(ioFehler);
    vorigerBehandler = qInstallMessageHandler(nachricht);
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        behuete(x11->display());
}

void setzeEnde(std::function<void()> ende) {
    endeFn = std::move(ende);
}

bool hatEnde() {
    return static_cast<bool>(endeFn);
}

void behuete(_XDisplay* display) {
    if (display) XSetIOErrorExitHandler(display, ioExit, nullptr);
}

bool verloren() {
    return verlorenFlag.load();
}

} // namespace XVerbindungsverlust
