/*
 * Types text, backspaces and key chords into the active window through XTEST. Callers on any
 * thread put jobs into a queue with reiheEin; laufe, on the injector's own thread, takes them out
 * one at a time, prepares them, waits for their earliest time and sends the keys between two
 * marks. The mutex guards the queue and the end flag, while the X connection belongs to the thread
 * from its start until the destructor has joined it.
 */
#include "Plattform/X11/X11Injektor.h"

#include "Plattform/Anzeigesitzung.h"
#include "Plattform/X11/EigeneEingabe.h"
#include "Plattform/X11/X11Fenster.h"
#include "Plattform/X11/XVerbindungsverlust.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <algorithm>
#include <iterator>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
// Gives just the letter of a chord: pasting has the same one in a terminal as elsewhere, and sende
// passes that difference on as a flag.
unsigned long tasteFuer(Tastenauftrag::Akkord akkord) {
    switch (akkord) {
    case Tastenauftrag::Akkord::einfuegen:
    case Tastenauftrag::Akkord::einfuegenTerminal:
        return XK_v;
    case Tastenauftrag::Akkord::rueckgaengig:
        return XK_z;
    case Tastenauftrag::Akkord::kopieren:
    case Tastenauftrag::Akkord::kopierenTerminal:
        return XK_c;
    }
    // Reached only by a value that none of the cases names.
    return XK_v;
}

// Window ids appear in hexadecimal in the log: 255 becomes 0xff, no window 0x0.
QString fensterText(quint64 fenster) {
    return QStringLiteral("0x%1").arg(fenster, 0, 16);
}
} // namespace

std::unique_ptr<Injektor> erzeugeInjektor(EigeneEingabe& eigeneEingabe) {
    return std::make_unique<X11Injektor>(eigeneEingabe, X11Injektor::Optionen{});
}

// Each early return leaves bereit_ false and no thread running; reiheEin then answers jobs at once
// with a failure.
X11Injektor::X11Injektor(EigeneEingabe& eigeneEingabe, Optionen optionen)
    : eigeneEingabe_(eigeneEingabe)
    , optionen_(std::move(optionen)) {
    if (optionen_.display.isEmpty() && !Anzeigesitzung::istX11()) {
        log().schreibe(QStringLiteral("Injektor: keine X11-Sitzung, keine synthetischen Tasten"));
        return;
    }
    X11Fenster::installiereFehlerbehandlung();
    const QByteArray name = optionen_.display.toLocal8Bit();
    d_ = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    if (!d_) {
        log().schreibe(QStringLiteral("Injektor: X-Server nicht erreichbar"));
        return;
    }
    XVerbindungsverlust::behuete(d_);
    int ereignis = 0, fehler = 0, haupt = 0, neben = 0;
    if (!XTestQueryExtension(d_, &ereignis, &fehler, &haupt, &neben)) {
        log().schreibe(QStringLiteral("Injektor: X-Server ohne XTEST"));
        XCloseDisplay(d_);
        // Null again, so that the destructor does not close the display a second time.
        d_ = nullptr;
        return;
    }
    // Our own keys must not be swallowed by a server grab another client holds.
    XTestGrabControl(d_, True);
    beginnMarke_ = XInternAtom(d_, EigeneEingabe::beginnMarke, False);
    endeMarke_ = XInternAtom(d_, EigeneEingabe::endeMarke, False);
    bereit_ = true;
    // Comes last, because the thread uses the connection, the marks and the options without a
    // lock.
    faden_ = std::thread([this] { laufe(); });
}

X11Injektor::~X11Injektor() {
    if (XVerbindungsverlust::verloren()) {
        // The thread may be parked in Xlib for good, holding the display: left alone.
        if (faden_.joinable()) faden_.detach();
        return;
    }
    {
        // The flag is set under the lock, so the thread cannot miss the wake-up between testing
        // its condition and going to sleep.
        std::lock_guard lock(sperre_);
        ende_ = true;
    }
    signal_.notify_all();
    if (faden_.joinable()) faden_.join();
    // The thread stops without emptying the queue, so the jobs still in it get their answer here.
    // After the join no lock is needed.
    for (auto& e : schlange_)
        e.zusage.erfuelle({false, 0, QStringLiteral("Injektor beendet")});
    if (d_) XCloseDisplay(d_);
}

Zusage<Tastenergebnis> X11Injektor::reiheEin(Tastenauftrag auftrag) {
    Zusage<Tastenergebnis> zusage;
    if (!bereit_) {
        zusage.erfuelle({false, 0, QStringLiteral("keine synthetischen Tasten möglich")});
        return zusage;
    }
    {
        std::lock_guard lock(sperre_);
        // Tested under the same lock as the insertion: a job is either refused here or in the
        // queue before the end is announced.
        if (ende_) {
            zusage.erfuelle({false, 0, QStringLiteral("Injektor beendet")});
            return zusage;
        }
        schlange_.push_back({std::move(auftrag), zusage});
    }
    // One wake-up is enough, as the injector thread alone waits on this condition. If it is busy
    // with a job, it finds the new one when it next looks at the queue.
    signal_.notify_one();
    return zusage;
}

void X11Injektor::laufe() {
    XTestTipper tipper(d_, optionen_.tipper);
    std::unique_lock lock(sperre_);
    for (;;) {
        if (schlange_.empty() && !ende_) {
            // While keys are still remapped the wait is limited, so that a pause of aufraeumenNach
            // (400 ms by default) undoes the mapping. Otherwise the thread sleeps until there is a
            // job or the end.
            if (tipper.hatBelegung()) {
                const bool neu = signal_.wait_for(lock, optionen_.aufraeumenNach,
                                                  [this] { return ende_ || !schlange_.empty(); });
                if (!neu) {
                    // The clean-up talks to the X server, so it runs without the lock; a job may
                    // arrive meanwhile, hence the fresh look at the queue.
                    lock.unlock();
                    tipper.raeumeAuf();
                    lock.lock();
                    continue;
                }
            } else {
                signal_.wait(lock, [this] { return ende_ || !schlange_.empty(); });
            }
        }
        // The end goes before waiting jobs.
        if (ende_) break;
        Eintrag e = std::move(schlange_.front());
        schlange_.pop_front();
        // Unlocked for the X round trips, so that callers of reiheEin do not have to wait for
        // them.
        lock.unlock();
        if (e.auftrag.nurZumZiel) warteAufLosgelassen();
        Tastenergebnis ergebnis;
        // The round trips come before a job's wait, so on a busy X server only the keys
        // themselves are left once the time has come.
        const bool senden = bereiteVor(tipper, e.auftrag, ergebnis);
        lock.lock();
        // A job due in 50 ms whose preparation took 20 waits the other 30. Only the end cuts this
        // short; a new job does not, so a later one cannot overtake.
        if (senden && e.auftrag.fruehestens > std::chrono::steady_clock::now())
            signal_.wait_until(lock, e.auftrag.fruehestens, [this] { return ende_; });
        // This job has left the queue, where the destructor would have answered it, so it gets its
        // answer here.
        if (ende_) {
            e.zusage.erfuelle({false, 0, QStringLiteral("Injektor beendet")});
            break;
        }
        lock.unlock();
        if (senden) {
            // Marks and keys go over the same connection, so the server handles them in the order
            // begin, keys, end. The sync comes before beende, so that the listener is not told of
            // the end while keys are still on their way.
            eigeneEingabe_.beginne();
            markiere(beginnMarke_);
            sende(tipper, e.auftrag, ergebnis);
            markiere(endeMarke_);
            XSync(d_, False);
            eigeneEingabe_.beende();
        }
        e.zusage.erfuelle(ergebnis);
        lock.lock();
    }
    lock.unlock();
    // Still on this thread, before the destructor's join returns and the display is closed.
    tipper.raeumeAuf();
}

void X11Injektor::warteAufLosgelassen() {
    const auto frist = std::chrono::steady_clock::now() + optionen_.loslassenFrist;
    for (;;) {
        // One bit per key code, 256 in all; all bytes zero means that no key is down.
        char tasten[32] = {};
        XQueryKeymap(d_, tasten);
        if (std::all_of(std::begin(tasten), std::end(tasten), [](char c) { return c == 0; }))
            return;
        if (std::chrono::steady_clock::now() >= frist) {
            log().schreibe(QStringLiteral("Injektor: Tasten noch gehalten, sende trotzdem"));
            return;
        }
        // Sleeps 10 ms between two looks at the keyboard, so the default 3000 ms allow about 300.
        // Waiting on the condition lets the end break in; laufe then answers the job without
        // sending.
        std::unique_lock lock(sperre_);
        if (signal_.wait_for(lock, std::chrono::milliseconds(10), [this] { return ende_; })) return;
    }
}

// Records the active window for every job, since sende may remember it as the target of later
// ones. Only a job with nurZumZiel can be refused here.
bool X11Injektor::bereiteVor(XTestTipper& tipper, const Tastenauftrag& a,
                             Tastenergebnis& ergebnis) {
    tipper.bereiteVor();
    ergebnis.fenster = X11Fenster::aktives(d_);
    if (!a.nurZumZiel) return true;
    // Without a window of its own the job falls back on the one that last received text. If that
    // was 0x2a and 0x2b is active now, nothing is sent; a target of 0 is refused even when no
    // window is active.
    const quint64 ziel = a.zielFenster ? a.zielFenster : letztesZiel_;
    if (ziel != 0 && ziel == ergebnis.fenster) return true;
    ergebnis.grund = ziel == 0 ? QStringLiteral("kein Zielfenster bekannt")
                               : QStringLiteral("Fokus hat das Zielfenster verlassen");
    log().schreibe(QStringLiteral("Injektor: %1 (Ziel %2, aktiv %3) – nichts gesendet")
                       .arg(ergebnis.grund, fensterText(ziel), fensterText(ergebnis.fenster)));
    return false;
}

// The value does not matter: the server reports a property change on every write, even of the same
// value. Xlib expects 32-bit items as longs, hence the type.
void X11Injektor::markiere(unsigned long marke) {
    const long wert = 1;
    XChangeProperty(d_, DefaultRootWindow(d_), marke, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&wert), 1);
}

void X11Injektor::sende(XTestTipper& tipper, const Tastenauftrag& a, Tastenergebnis& ergebnis) {
    // What was held has to go back to stelleWiederHer after the keys, so the cases below break and
    // do not return.
    const auto gehalten = tipper.loeseGehaltene();
    switch (a.art) {
    case Tastenauftrag::Art::text:
        ergebnis.ausgefuehrt = tipper.tippe(a.text);
        if (!ergebnis.ausgefuehrt) ergebnis.grund = QStringLiteral("keine freie Taste");
        break;
    case Tastenauftrag::Art::ruecktaste:
        ergebnis.ausgefuehrt = tipper.ruecktaste(a.anzahl);
        break;
    case Tastenauftrag::Art::akkord:
        ergebnis.ausgefuehrt = tipper.akkord(tasteFuer(a.akkord), true,
                                             a.akkord == Tastenauftrag::Akkord::einfuegenTerminal);
        break;
    }
    tipper.stelleWiederHer(gehalten);
    // A general reason, used where the case above gave none of its own.
    if (!ergebnis.ausgefuehrt && ergebnis.grund.isEmpty())
        ergebnis.grund = QStringLiteral("Tasten nicht verfügbar");
    // Only text that was really sent moves the target, so a failed job leaves the former one in
    // place.
    if (a.liefertText && ergebnis.ausgefuehrt) letztesZiel_ = ergebnis.fenster;
}
