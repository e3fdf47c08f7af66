/*
 * Serves global hotkeys on X11 from a listener thread that follows raw key events, matches them
 * against the current rules and queues the resulting actions for the object's own thread. Rules
 * and switches reach it as numbered snapshots: a setter stores its value, queues a snapshot and
 * changes a property on the root window, and the thread takes the front snapshot when it reads
 * that property event. It then adjusts its passive grabs and confirms the number, for which the
 * setter waits. The order of locks is markenSperre_ before sperre_; signals are emitted with no
 * lock held.
 */
#include "Plattform/X11/X11Tastenlauscher.h"

#include "Plattform/X11/EigeneEingabe.h"
#include "Plattform/X11/X11Tastentabelle.h"
#include "Plattform/X11/XVerbindungsverlust.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Tasten/HotkeyKlassifikator.h"

#include <QMetaObject>

#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <map>
#include <optional>
#include <set>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

// X11 last: its macros clash with Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace {

// Changed on the root window wherever the rules or the switches change, so the listener takes
// them at that point of the server's event order. One name per listener: the marks are
// counted, and another listener's (a second one in the same session) must not count.
QByteArray konfigMarkeName(const void* lauscher) {
    // The address tells listeners of one process apart, the pid those of different processes.
    // Faden::oeffne() and starte() must pass the same pointer, or the thread would wait for
    // another atom than the one being changed.
    return "_VOKAMI_HOTKEY_KONFIG_" + QByteArray::number(::getpid()) + '_' +
           QByteArray::number(reinterpret_cast<quintptr>(lauscher), 16);
}

const QString fehlerPraefix =
    QStringLiteral("FEHLER: HotkeyTap: konnte nicht erstellt werden (%1)");

// One passive grab as X sees it: keycode and exact modifier state, or any state.
struct XGriff {
    int keycode;
    bool beliebig;
    unsigned int modifiers;
    // Member-wise order, so a grab can be a key in std::set and std::map. zuX() leaves modifiers
    // at 0 when beliebig is set, which keeps two "any state" grabs of one key equal.
    auto operator<=>(const XGriff&) const = default;
};

// Under Wayland no client sees the others' keys: say so once and do nothing.
class KeinTastenlauscher final : public Tastenlauscher {
public:
    using Tastenlauscher::Tastenlauscher;
    bool starte() override {
        log().schreibe(
            fehlerPraefix.arg(QStringLiteral("Wayland-Sitzung: keine globalen Hotkeys")));
        return false;
    }
    void setzeRegeln(std::vector<HotkeyRegel>) override {}
    void setzeLockPerTaste(bool) override {}
    void setzeAn(bool) override {}
    void setzeGameMode(bool) override {}
    void setzeBildschirmGesperrt(bool) override {}
};

} // namespace

std::unique_ptr<Tastenlauscher> erzeugeTastenlauscher(EigeneEingabe& eigeneEingabe,
                                                      QObject* parent) {
    // The session type decides, not whether a display opens: XWayland may offer one, but it does
    // not show the keys meant for Wayland windows. An unset variable counts as X11.
    if (qEnvironmentVariable("XDG_SESSION_TYPE")
            .compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0)
        return std::make_unique<KeinTastenlauscher>(parent);
    return std::make_unique<X11Tastenlauscher>(eigeneEingabe, QByteArray{}, parent);
}

// Built and opened by starte() on the calling thread, then touched by the listener thread alone
// until the destructor has joined it. That is why its fields need no lock.
struct X11Tastenlauscher::Faden {
    X11Tastenlauscher& l;
    Display* d = nullptr;
    xcb_connection_t* probe = nullptr; // a second client that tries core grabs
    Window wurzel = 0;
    int xiOpcode = 0;
    Atom beginnMarke = 0, endeMarke = 0, konfigMarke = 0;
    int eigeneOffen = 0;   // injector jobs between their marks, in the server's order
    int zuletztRunter = 0; // X keycode of the user's last key press

    // Indexed by X keycode. Kept up to date while muted or locked too, so the held modifiers are
    // right when hotkeys come back.
    std::bitset<256> gedrueckt;
    std::set<int> xtestGeraete;
    std::array<int, 8> modifierKeycodes{}; // X keycodes of the eight modifier keys
    std::array<quint64, 8> modifierBits{};
    unsigned int maskeShift = ShiftMask, maskeControl = ControlMask, maskeOption = Mod1Mask,
                 maskeCommand = Mod4Mask, maskeNumLock = Mod2Mask;

    std::shared_ptr<const std::vector<HotkeyRegel>> regeln;
    bool lockPerTaste = false;
    bool stumm = false;
    bool gesperrt = false;
    std::vector<bool> gescheitert; // per rule: its grab is another client's
    std::set<XGriff> griffe;       // held
    std::set<XGriff> gemeldet;     // conflicts logged for this snapshot

    explicit Faden(X11Tastenlauscher& lauscher)
        : l(lauscher) {}

    ~Faden() {
        if (probe) xcb_disconnect(probe);
        if (d) XCloseDisplay(d);
    }

    // Runs before the thread exists, so a failure can still be returned from starte(). On false
    // the caller drops the object, and its destructor closes whatever was opened so far.
    bool oeffne(const QByteArray& name) {
        d = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
        if (!d) {
            log().schreibe(fehlerPraefix.arg(QStringLiteral("kein X-Server")));
            return false;
        }
        XVerbindungsverlust::behuete(d);
        int ereignis = 0, fehler = 0;
        int major = 2, minor = 2;
        // XIQueryVersion also tells the server which version this client speaks and has to come
        // before the other XInput 2 requests. An answer of 2.0 or 2.1 is refused, 2.2 passes.
        if (!XQueryExtension(d, "XInputExtension", &xiOpcode, &ereignis, &fehler) ||
            XIQueryVersion(d, &major, &minor) != Success || major < 2 ||
            (major == 2 && minor < 2)) {
            log().schreibe(fehlerPraefix.arg(QStringLiteral("XInput 2.2 fehlt")));
            return false;
        }
        wurzel = DefaultRootWindow(d);
        probe = xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
        // xcb_connect returns an object even when it fails, and that object must still be given to
        // xcb_disconnect. Without a probe the listener runs on, and kernGriffFrei() then reports
        // every key as free.
        if (xcb_connection_has_error(probe)) {
            xcb_disconnect(probe);
            probe = nullptr;
        }

        unsigned char maske[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(maske, XI_RawKeyPress);
        XISetMask(maske, XI_RawKeyRelease);
        XIEventMask roh{XIAllMasterDevices, int(sizeof maske), maske};
        unsigned char hMaske[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(hMaske, XI_HierarchyChanged);
        // Hierarchy changes can be selected for XIAllDevices only, hence a mask separate from the
        // raw events of the master devices.
        XIEventMask hierarchie{XIAllDevices, int(sizeof hMaske), hMaske};
        XIEventMask masken[] = {roh, hierarchie};
        XISelectEvents(d, wurzel, masken, 2);
        beginnMarke = XInternAtom(d, EigeneEingabe::beginnMarke, False);
        endeMarke = XInternAtom(d, EigeneEingabe::endeMarke, False);
        konfigMarke = XInternAtom(d, konfigMarkeName(&l).constData(), False);
        XSelectInput(d, wurzel, PropertyChangeMask);
        // Waits until the server has the selections. starte() sets its first mark later over
        // another connection; if that overtook the selection, the mark's event would be missing
        // and starte() would wait for its deadline.
        XSync(d, False);

        leseGeraete();
        leseModifier();
        char tasten[32] = {};
        // Read after the events were selected, so a key that changes in between is still followed
        // by its event. The map has one bit per keycode: 38 is byte 4, bit 6.
        XQueryKeymap(d, tasten);
        for (int kc = 0; kc < 256; ++kc)
            gedrueckt[kc] = (tasten[kc / 8] >> (kc % 8)) & 1;
        return true;
    }

    // Collects the ids of the slave keyboards through which XTEST input arrives. Ids come and go
    // with the devices, so behandle() calls this again on each hierarchy change.
    void leseGeraete() {
        xtestGeraete.clear();
        int anzahl = 0;
        XIDeviceInfo* info = XIQueryDevice(d, XIAllDevices, &anzahl);
        for (int i = 0; i < anzahl; ++i) {
            const QByteArray name(info[i].name);
            if (info[i].use == XISlaveKeyboard && name.contains("XTEST keyboard"))
                xtestGeraete.insert(info[i].deviceid);
        }
        if (info) XIFreeDeviceInfo(info);
    }

    // Reads two separate things: which keycodes are modifiers by position, for
    // gehalteneModifier(), and which X mask bits the server ties to them, for the grabs.
    void leseModifier() {
        static constexpr qint64 codes[8] = {55, 54, 56, 60, 58, 61, 59, 62};
        for (int i = 0; i < 8; ++i) {
            modifierKeycodes[i] = X11Tastentabelle::x11Keycode(codes[i]);
            modifierBits[i] = Modifier::bitFuer(codes[i]);
        }
        std::array<unsigned int, 256> maskeFuer{};
        if (XModifierKeymap* karte = XGetModifierMapping(d)) {
            for (int mod = 0; mod < 8; ++mod)
                for (int k = 0; k < karte->max_keypermod; ++k) {
                    // The map has eight rows of max_keypermod keycodes, padded with 0. Keycode 133
                    // in row 6 gives 1 << 6 = 64, which is Mod4Mask; a key in several rows
                    // collects several bits.
                    const int kc = karte->modifiermap[mod * karte->max_keypermod + k];
                    if (kc > 0 && kc < 256) maskeFuer[kc] |= 1u << mod;
                }
            XFreeModifiermap(karte);
        }
        // The left key decides; the right one may be AltGr or similar in some layouts.
        auto maske = [&](qint64 links, qint64 rechts, unsigned int standard) {
            if (auto m = maskeFuer[X11Tastentabelle::x11Keycode(links)]) return m;
            if (auto m = maskeFuer[X11Tastentabelle::x11Keycode(rechts)]) return m;
            return standard;
        };
        maskeCommand = maske(55, 54, Mod4Mask);
        maskeShift = maske(56, 60, ShiftMask);
        maskeOption = maske(58, 61, Mod1Mask);
        maskeControl = maske(59, 62, ControlMask);
        // The keycode is 0 when no key carries Num Lock; the usual Mod2Mask then stands in.
        const KeyCode numLock = XKeysymToKeycode(d, XK_Num_Lock);
        maskeNumLock = numLock && maskeFuer[numLock] ? maskeFuer[numLock] : Mod2Mask;
    }

    // Raw events carry no modifier state, so it is derived from the pressed keys. behandleRoh()
    // updates those first: a modifier's own press already contains its bit, its release no longer
    // does.
    quint64 gehalteneModifier() const {
        quint64 m = 0;
        for (int i = 0; i < 8; ++i)
            if (modifierKeycodes[i] && gedrueckt[modifierKeycodes[i]]) m |= modifierBits[i];
        return m;
    }

    // Translates a grab wanted by the classifier into X terms; nothing when the key has no X
    // keycode. Code 0 with Shift and Command becomes keycode 38 and, with the default masks, 1 |
    // 64 = 65. Missing modifiers mean any state, which is not the same as 0, no modifier held.
    std::optional<XGriff> zuX(const HotkeyKlassifikator::Griff& g) const {
        const int kc = X11Tastentabelle::x11Keycode(g.keyCode);
        if (kc < 8 || kc > 255) return std::nullopt;
        if (!g.modifiers) return XGriff{kc, true, 0};
        unsigned int m = 0;
        if (*g.modifiers & Tastennamen::flagShift) m |= maskeShift;
        if (*g.modifiers & Tastennamen::flagControl) m |= maskeControl;
        if (*g.modifiers & Tastennamen::flagOption) m |= maskeOption;
        if (*g.modifiers & Tastennamen::flagCommand) m |= maskeCommand;
        return XGriff{kc, false, m};
    }

    std::vector<unsigned int> varianten(const XGriff& g) const {
        if (g.beliebig) return {XIAnyModifier};
        // X compares the modifier state exactly, so without these variants a hotkey would die
        // while Caps Lock or Num Lock is on. With LockMask 2 and Mod2Mask 16, 64 becomes 64, 66,
        // 80 and 82. The set drops duplicates, which arise when the masks overlap.
        std::set<unsigned int> v{g.modifiers, g.modifiers | LockMask, g.modifiers | maskeNumLock,
                                 g.modifiers | LockMask | maskeNumLock};
        return {v.begin(), v.end()};
    }

    // A core grab of another client does not conflict with an XInput 2 grab, so ask the
    // server through a core grab of our own first (and give it back at once).
    bool kernGriffFrei(const XGriff& g) {
        if (!probe) return true;
        std::vector<unsigned int> mods =
            g.beliebig ? std::vector<unsigned int>{XCB_MOD_MASK_ANY} : varianten(g);
        // All requests go out before the first answer is awaited, so the variants do not cost a
        // round trip each.
        std::vector<xcb_void_cookie_t> kekse;
        for (unsigned int m : mods)
            kekse.push_back(xcb_grab_key_checked(probe, 0, wurzel, uint16_t(m),
                                                 xcb_keycode_t(g.keycode), XCB_GRAB_MODE_ASYNC,
                                                 XCB_GRAB_MODE_ASYNC));
        bool frei = true;
        for (auto keks : kekse)
            if (xcb_generic_error_t* fehler = xcb_request_check(probe, keks)) {
                // No early exit: each cookie has to be checked, since an unchecked error would
                // stay in the connection. The error belongs to the caller and is freed.
                frei = false;
                free(fehler);
            }
        // Also sent for variants that were refused; ungrabbing a key this client does not hold has
        // no effect.
        for (unsigned int m : mods)
            xcb_ungrab_key(probe, xcb_keycode_t(g.keycode), wurzel, uint16_t(m));
        xcb_flush(probe);
        return frei;
    }

    // Takes all variants of a grab or none. The grab is asynchronous, so the keyboard is not
    // frozen while it is active, and with owner_events False its key events go to the root window.
    bool greife(const XGriff& g) {
        if (!kernGriffFrei(g)) return false;
        // While our grab is active the server hands raw events to us only through the
        // grab's mask; the device events themselves are not needed.
        unsigned char maske[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(maske, XI_KeyPress);
        XISetMask(maske, XI_KeyRelease);
        XISetMask(maske, XI_RawKeyPress);
        XISetMask(maske, XI_RawKeyRelease);
        XIEventMask em{XIAllMasterDevices, int(sizeof maske), maske};
        std::vector<XIGrabModifiers> mods;
        for (unsigned int m : varianten(g))
            mods.push_back({int(m), 0});
        const int fehlgeschlagen =
            XIGrabKeycode(d, XIAllMasterDevices, g.keycode, wurzel, XIGrabModeAsync,
                          XIGrabModeAsync, False, &em, int(mods.size()), mods.data());
        // The return value counts the refused modifier states; the others are held by then. They
        // are released again so that a half-taken hotkey does not swallow keys.
        if (fehlgeschlagen == 0) return true;
        loese(g);
        return false;
    }

    void loese(const XGriff& g) {
        std::vector<XIGrabModifiers> mods;
        for (unsigned int m : varianten(g))
            mods.push_back({int(m), 0});
        XIUngrabKeycode(d, XIAllMasterDevices, g.keycode, wurzel, int(mods.size()), mods.data());
    }

    void loeseAlle() {
        for (const auto& g : griffe)
            loese(g);
        griffe.clear();
    }

    // Takes these rules and switches; keys read from now on go by them.
    void uebernehme(const Stand& stand) {
        // Compares the pointers, not the contents: a mere switch change keeps the rules object and
        // does not log known conflicts again, while setzeRegeln() always brings a new one.
        if (stand.regeln != regeln) gemeldet.clear();
        regeln = stand.regeln;
        lockPerTaste = stand.lockPerTaste;
        stumm = stand.stumm;
        gesperrt = stand.gesperrt;
        gleicheAb();
        // The grabs (and the releases, which have no reply) are done on the server.
        XSync(d, False);
        l.bestaetige(stand.nummer);
    }

    // The next change in the order the marks were set: the one whose mark was just read.
    void naechsterStand() {
        std::optional<Stand> stand;
        {
            // The lock covers only the queue. uebernehme() makes round trips to the server, and
            // setters would be held up meanwhile.
            std::lock_guard g(l.markenSperre_);
            if (l.markiert_.empty()) return;
            stand = std::move(l.markiert_.front());
            l.markiert_.pop_front();
        }
        uebernehme(*stand);
    }

    // Brings the held grabs in line with the rules and switches taken.
    void gleicheAb() {
        const std::size_t n = regeln ? regeln->size() : 0;

        // Rules that need the same grab share one entry, because X is asked once per key and
        // state. While muted the map stays empty, so the loop below releases everything.
        std::map<XGriff, std::vector<std::size_t>> gewuenscht;
        if (!stumm)
            for (std::size_t i = 0; i < n; ++i)
                if (auto g = HotkeyKlassifikator::griff((*regeln)[i], lockPerTaste))
                    if (auto x = zuX(*g)) gewuenscht[*x].push_back(i);

        for (auto it = griffe.begin(); it != griffe.end();) {
            if (gewuenscht.contains(*it)) {
                ++it;
            } else {
                loese(*it);
                it = griffe.erase(it);
            }
        }
        // Starts over on each call: a grab that was refused is not in griffe, so it is tried again
        // and the hotkey returns once the other client has let go.
        gescheitert.assign(n, false);
        for (const auto& [g, regelIndizes] : gewuenscht) {
            if (griffe.contains(g)) continue;
            if (greife(g)) {
                griffe.insert(g);
                continue;
            }
            for (auto i : regelIndizes)
                gescheitert[i] = true;
            // Logged once per grab until the rules change, and under the name of the first rule
            // only, though all rules in the entry are marked as failed.
            if (gemeldet.insert(g).second) {
                const QString& name = (*regeln)[regelIndizes.front()].name;
                log().schreibe(fehlerPraefix.arg(
                    QStringLiteral("%1 ist von einem anderen Programm belegt").arg(name)));
            }
        }
        XFlush(d);
        // Counts grabs as the rules see them; the lock variants of one key are a single entry.
        l.anzahlGriffe_.store(int(griffe.size()));
    }

    void behandleRoh(const XIRawEvent& roh, bool runter) {
        const int kc = roh.detail;
        if (kc < 8 || kc > 255) return;
        // Our own injected keys are dropped before gedrueckt is touched, so they neither trigger
        // hotkeys nor disturb the held modifiers. Either sign is enough: an open pair of marks in
        // the event order or an active injector. XTEST keys at other times count as user input.
        if (xtestGeraete.contains(roh.sourceid) && (eigeneOffen > 0 || l.eigeneEingabe_.aktiv()))
            return;
        if (runter) {
            // A key already down is a repeat and must not fire its hotkey again.
            if (gedrueckt[kc] || (roh.flags & XIKeyRepeat)) return;
            gedrueckt[kc] = true;
            zuletztRunter = kc;
        } else {
            gedrueckt[kc] = false;
        }
        // Comes after the bookkeeping above: a key released on the lock screen would otherwise
        // count as held afterwards.
        if (gesperrt) return;

        const qint64 code = X11Tastentabelle::virtuellerCode(kc);
        // Code 53 is evdev 1, Escape. The empty list stands for it in the queue. It is reported
        // without rules and while muted by the other switches, but not on a locked screen.
        if (runter && code == 53) l.melde({});
        if (stumm || !regeln) return;

        Tastenereignis ereignis{Tastenereignis::typFuer(code, runter), code, gehalteneModifier()};
        // True on a press, as zuletztRunter was just set; on a release only if no other key went
        // down since. Command down, C down, C up, Command up: at the last step the value is C's
        // keycode 54, not 133, so Command was not alone.
        ereignis.allein = zuletztRunter == kc;
        // gescheitert has one entry per rule in the same order; gleicheAb() resizes it with every
        // snapshot.
        auto aktionen =
            HotkeyKlassifikator::klassifiziereAlle(*regeln, gescheitert, lockPerTaste, ereignis);
        if (!aktionen.isEmpty()) l.melde(std::move(aktionen));
    }

    void behandle(XEvent& ev) {
        if (ev.type == PropertyNotify && ev.xproperty.window == wurzel) {
            if (ev.xproperty.atom == beginnMarke) ++eigeneOffen;
            // The listener can start in the middle of an injector job and see only its end mark;
            // the check keeps the count from going negative.
            if (ev.xproperty.atom == endeMarke && eigeneOffen > 0) --eigeneOffen;
            if (ev.xproperty.atom == konfigMarke) naechsterStand();
            return;
        }
        if (ev.type == MappingNotify) {
            XRefreshKeyboardMapping(&ev.xmapping);
            leseModifier();
            loeseAlle();
            gleicheAb();
            return;
        }
        if (ev.type != GenericEvent || ev.xcookie.extension != xiOpcode) return;
        // Only a successful call hands out event data, and that has to be returned with
        // XFreeEventData below.
        if (!XGetEventData(d, &ev.xcookie)) return;
        switch (ev.xcookie.evtype) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
            behandleRoh(*static_cast<XIRawEvent*>(ev.xcookie.data),
                        ev.xcookie.evtype == XI_RawKeyPress);
            // Counted after the handling, so whoever sees the new count finds the report already
            // queued.
            l.verarbeitet_.fetch_add(1);
            break;
        case XI_HierarchyChanged:
            leseGeraete();
            break;
        default:
            break; // the grabbed key events themselves: raw events carry everything
        }
        XFreeEventData(d, &ev.xcookie);
    }
};

X11Tastenlauscher::X11Tastenlauscher(EigeneEingabe& eigeneEingabe, QByteArray display,
                                     QObject* parent)
    : Tastenlauscher(parent)
    , eigeneEingabe_(eigeneEingabe)
    , displayName_(std::move(display)) {}

X11Tastenlauscher::~X11Tastenlauscher() {
    if (XVerbindungsverlust::verloren()) {
        // The thread may be parked in Xlib for good, holding the display: left alone.
        if (thread_.joinable()) thread_.detach();
        [[maybe_unused]] Faden* bleibt = faden_.release();
        return;
    }
    if (thread_.joinable()) {
        // Set before the wake-up, because the thread checks it right after reading the eventfd.
        ende_.store(true);
        wecke();
        thread_.join();
    }
    faden_.reset();
    if (weckFd_ >= 0) ::close(weckFd_);
    if (marken_) XCloseDisplay(marken_);
}

bool X11Tastenlauscher::starte() {
    if (thread_.joinable()) return true;
    auto faden = std::make_unique<Faden>(*this);
    if (!faden->oeffne(displayName_)) return false;
    weckFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (weckFd_ < 0) {
        log().schreibe(fehlerPraefix.arg(QStringLiteral("eventfd")));
        return false;
    }
    {
        std::lock_guard g(markenSperre_);
        // A second connection, so setters can send marks while the thread is using its own. If it
        // cannot be opened, geaendert() falls back to the eventfd.
        marken_ = XOpenDisplay(displayName_.isEmpty() ? nullptr : displayName_.constData());
        if (marken_) {
            XVerbindungsverlust::behuete(marken_);
            konfigMarke_ = XInternAtom(marken_, konfigMarkeName(this).constData(), False);
        }
    }
    // Must be in place before the thread starts, since laufe() dereferences it at once.
    faden_ = std::move(faden);
    thread_ = std::thread([this] { laufe(); });
    // Read back in the thread's own event stream: from here on keys go by the rules, and
    // the grabs are held.
    geaendert();
    log().schreibe(QStringLiteral("HotkeyTap aktiv (eigener Thread)"));
    return true;
}

void X11Tastenlauscher::setzeRegeln(std::vector<HotkeyRegel> regeln) {
    {
        // Swaps in a new immutable list; the thread goes on reading the old one through its own
        // reference. The lock ends before geaendert(), whose jetzt() takes it again.
        std::lock_guard g(sperre_);
        regeln_ = std::make_shared<const std::vector<HotkeyRegel>>(std::move(regeln));
    }
    geaendert();
}

void X11Tastenlauscher::setzeLockPerTaste(bool an) {
    setzeFlag(lockPerTaste_, an);
}
void X11Tastenlauscher::setzeAn(bool an) {
    setzeFlag(an_, an);
}
void X11Tastenlauscher::setzeGameMode(bool an) {
    setzeFlag(gameMode_, an);
}
void X11Tastenlauscher::setzeBildschirmGesperrt(bool gesperrt) {
    setzeFlag(gesperrt_, gesperrt);
}

// Stores the value and, if it was already set, returns without a mark or a wait.
void X11Tastenlauscher::setzeFlag(std::atomic<bool>& flag, bool wert) {
    if (flag.exchange(wert) != wert) geaendert();
}

X11Tastenlauscher::Stand X11Tastenlauscher::jetzt() {
    Stand stand;
    // Numbers start at 1, leaving 0 for a snapshot that confirms nothing. Setters store their
    // value before taking markenSperre_, so a higher number includes the changes of the lower
    // ones.
    stand.nummer = ++angefragt_;
    {
        std::lock_guard g(sperre_);
        stand.regeln = regeln_;
    }
    stand.lockPerTaste = lockPerTaste_.load();
    stand.stumm = stumm();
    stand.gesperrt = gesperrt_.load();
    return stand;
}

// Must not be called on the listener thread, which would wait for its own confirmation until the
// deadline.
void X11Tastenlauscher::geaendert() {
    quint64 ziel = 0;
    {
        // Held across numbering, queueing and marking, so the three orders agree and the front
        // snapshot belongs to the mark just read.
        std::lock_guard g(markenSperre_);
        if (XVerbindungsverlust::verloren()) return;
        Stand stand = jetzt();
        ziel = stand.nummer;
        if (!marken_) {
            wecke();
        } else {
            // Queued in the order of the marks: the thread takes one per mark it reads.
            markiert_.push_back(std::move(stand));
            // The value does not matter: the server reports a property change even when the
            // content stays the same.
            const long wert = 1;
            XChangeProperty(marken_, DefaultRootWindow(marken_), konfigMarke_, XA_CARDINAL, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&wert), 1);
            // Pushes the mark out of Xlib's buffer; otherwise the thread might never see it.
            XSync(marken_, False);
        }
    }
    if (!thread_.joinable()) return; // taken when the thread starts
    // The thread never waits for the main thread, so this ends; the backstop is for a
    // server that stopped answering.
    std::unique_lock sperre(standSperre_);
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (uebernommen_ < ziel && !XVerbindungsverlust::verloren()) {
        if (std::chrono::steady_clock::now() >= frist) {
            log().schreibe(
                QStringLiteral("FEHLER: HotkeyTap: Änderung nicht rechtzeitig übernommen"));
            return;
        }
        // Woken by bestaetige(); the short limit is there because a lost connection is only
        // noticed by asking again.
        standGeaendert_.wait_for(sperre, std::chrono::milliseconds(100));
    }
}

void X11Tastenlauscher::bestaetige(quint64 stand) {
    {
        std::lock_guard g(standSperre_);
        // The maximum keeps the number from falling, for instance when the initial snapshot with
        // number 0 is confirmed.
        uebernommen_ = std::max(uebernommen_, stand);
    }
    standGeaendert_.notify_all();
}

// Several wake-ups before one read merge into one, which is enough because the thread then takes
// the latest state.
void X11Tastenlauscher::wecke() {
    if (weckFd_ < 0) return;
    const uint64_t eins = 1;
    [[maybe_unused]] auto n = ::write(weckFd_, &eins, sizeof eins);
}

bool X11Tastenlauscher::stumm() const {
    // The lock screen mutes as well, yet travels separately in the snapshot because it alone also
    // stops Escape.
    return !an_.load() || gameMode_.load() || gesperrt_.load();
}

// Runs on the listener thread. The queued call executes leereEingang() in the thread the object
// lives in, and Qt drops it if the object is gone by then.
void X11Tastenlauscher::melde(QList<HotkeyAktion> aktionen) {
    {
        std::lock_guard g(eingangSperre_);
        eingang_.push_back({std::move(aktionen)});
    }
    QMetaObject::invokeMethod(this, "leereEingang", Qt::QueuedConnection);
}

void X11Tastenlauscher::leereEingang() {
    std::deque<Meldung> meldungen;
    {
        std::lock_guard g(eingangSperre_);
        // Emptied in one go and emitted without the lock: a receiver may call a setter, which
        // waits for the listener thread, and that thread may need this lock in melde(). With two
        // reports queued, the first call delivers both and the second finds nothing.
        meldungen.swap(eingang_);
    }
    for (const auto& m : meldungen) {
        if (m.aktionen.isEmpty())
            emit escapeGedrueckt();
        else
            emit ausgeloest(m.aktionen);
    }
}

void X11Tastenlauscher::laufe() {
    // Linux allows 15 characters for a thread name; this one has 14, and a longer one would be
    // refused.
    pthread_setname_np(pthread_self(), "vokami-hotkeys");
    Faden& f = *faden_;
    Stand anfang;
    {
        std::lock_guard g(markenSperre_);
        anfang = jetzt();
    }
    // Whatever was set before the start. It confirms nothing: the start waits for its
    // mark, read back in the event stream.
    anfang.nummer = 0;
    f.uebernehme(anfang);
    pollfd fds[2] = {{ConnectionNumber(f.d), POLLIN, 0}, {weckFd_, POLLIN, 0}};
    while (!ende_.load()) {
        // Xlib may already have read events off the socket into its own queue, where poll() does
        // not see them, so the queue is emptied before sleeping.
        while (XPending(f.d)) {
            XEvent ev;
            XNextEvent(f.d, &ev);
            f.behandle(ev);
        }
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents & POLLIN) {
            uint64_t zaehler = 0;
            // Resets the counter; otherwise poll() would return at once from then on.
            [[maybe_unused]] auto n = ::read(weckFd_, &zaehler, sizeof zaehler);
            if (ende_.load()) break;
            // Without marks: the latest rules, from the moment the thread reads them.
            Stand neu;
            {
                std::lock_guard g(markenSperre_);
                neu = jetzt();
            }
            f.uebernehme(neu);
        }
    }
    f.loeseAlle();
    XSync(f.d, False);
}
