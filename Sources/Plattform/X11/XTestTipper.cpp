#include "Plattform/X11/XTestTipper.h"

#include <QList>

#include <algorithm>
#include <bit>
#include <thread>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

namespace {
constexpr int flushAlle = 64; // events per flush while typing

bool istUnten(const char tasten[32], unsigned char taste) {
    return tasten[taste / 8] & (1 << (taste % 8));
}

// Latin-1 keysyms equal their code point; everything else uses the Unicode keysym range.
unsigned long keysymFuer(char32_t zeichen) {
    if ((zeichen >= 0x20 && zeichen <= 0x7e) || (zeichen >= 0xa0 && zeichen <= 0xff))
        return zeichen;
    return 0x01000000UL | zeichen;
}
} // namespace

XTestTipper::XTestTipper(Display* d, Optionen optionen)
    : d_(d)
    , optionen_(optionen) {
    ladeTastatur();
}

void XTestTipper::bereiteVor() {
    while (XPending(d_)) {
        XEvent ereignis;
        XNextEvent(d_, &ereignis);
        if (ereignis.type == MappingNotify) XRefreshKeyboardMapping(&ereignis.xmapping);
    }
    if (symbolAuf_.empty()) ladeTastatur();
    XkbStateRec zustand;
    if (XkbGetState(d_, XkbUseCoreKbd, &zustand) != Success) {
        griffe_.clear();
        modTaste_.clear();
        return;
    }
    // Caps Lock is released around every job (loeseGehaltene), Num Lock stays.
    berechneGriffe(zustand.group, zustand.locked_mods & ~static_cast<unsigned int>(LockMask));
}

// Every key with no, Shift, Level3 and both modifiers, as XKB translates it for the
// active group and the locks: the first way found with the fewest modifiers wins.
void XTestTipper::berechneGriffe(unsigned int gruppe, unsigned int gesperrt) {
    griffe_.clear();
    modTaste_.clear();
    if (!xkb_ || !xkb_->map || !xkb_->map->modmap) return;
    const auto symbol = [&](int taste, unsigned int modifikatoren) -> KeySym {
        unsigned int verbraucht = 0;
        KeySym s = NoSymbol;
        if (!XkbTranslateKeyCode(xkb_, static_cast<KeyCode>(taste),
                                 XkbBuildCoreState(modifikatoren | gesperrt, gruppe), &verbraucht,
                                 &s))
            return NoSymbol;
        return s;
    };
    const auto istErsatz = [&](int taste) {
        return std::find(ersatz_.begin(), ersatz_.end(), taste) != ersatz_.end();
    };
    // Left before right: the first key found is kept.
    for (const KeySym gesucht :
         {KeySym(XK_Shift_L), KeySym(XK_Shift_R), KeySym(XK_ISO_Level3_Shift)})
        for (int taste = xkb_->min_key_code; taste <= xkb_->max_key_code; ++taste) {
            const unsigned int maske = xkb_->map->modmap[taste];
            if (maske == 0 || symbol(taste, 0) != gesucht) continue;
            if (gesucht != XK_ISO_Level3_Shift ? maske != ShiftMask
                                               : (maske & (ShiftMask | LockMask | ControlMask)))
                continue;
            modTaste_.try_emplace(maske, static_cast<unsigned char>(taste));
            break;
        }
    std::vector<unsigned int> stufen{0};
    for (const auto& [maske, taste] : modTaste_)
        for (std::size_t i = 0, n = stufen.size(); i < n; ++i)
            stufen.push_back(stufen[i] | maske);
    std::stable_sort(stufen.begin(), stufen.end(), [](unsigned int a, unsigned int b) {
        return std::popcount(a) < std::popcount(b);
    });
    for (const unsigned int modifikatoren : stufen)
        for (int taste = xkb_->min_key_code; taste <= xkb_->max_key_code; ++taste) {
            if (istErsatz(taste)) continue;
            const KeySym s = symbol(taste, modifikatoren);
            if (s == NoSymbol) continue;
            const Griff g{static_cast<unsigned char>(taste), modifikatoren};
            griffe_.try_emplace(s, g);
            // A layout names many characters by legacy keysyms (EuroSign, not U+20AC); text
            // is looked up by the character. Keypad and function keys stay out: they are
            // not text to every application.
            const char32_t zeichen = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(s));
            if (zeichen >= 0x20 && (s < 0xff00 || s > 0xffff))
                griffe_.try_emplace(keysymFuer(zeichen), g);
        }
}

XTestTipper::Griff XTestTipper::griff(unsigned long keysym) const {
    if (const auto it = belegung_.find(keysym); it != belegung_.end()) return {it->second, 0};
    if (const auto it = griffe_.find(keysym); it != griffe_.end()) return it->second;
    return {};
}

// From the server, not Xlib's cache: the cache may still show our own spare symbols.
void XTestTipper::ladeTastatur() {
    ersatz_.clear();
    naechste_ = 0;
    vorhanden_.clear();
    geliehen_.clear();
    int min = 0, max = 0;
    XDisplayKeycodes(d_, &min, &max);
    int breite = 0;
    KeySym* syms = XGetKeyboardMapping(d_, static_cast<KeyCode>(min), max - min + 1, &breite);
    XModifierKeymap* modifikatoren = XGetModifierMapping(d_);
    auto istModifikator = [&](int taste) {
        if (!modifikatoren) return false;
        for (int i = 0; i < 8 * modifikatoren->max_keypermod; ++i)
            if (modifikatoren->modifiermap[i] == taste) return true;
        return false;
    };
    auto istMultimedia = [](const KeySym* eintrag, int breite) {
        bool eines = false;
        for (int i = 0; i < breite; ++i) {
            if (eintrag[i] == NoSymbol) continue;
            if (eintrag[i] < 0x1008FF00 || eintrag[i] > 0x1008FFFF) return false;
            eines = true;
        }
        return eines;
    };
    auto genug = [&] {
        return optionen_.hoechstensErsatztasten > 0 &&
               static_cast<int>(ersatz_.size()) >= optionen_.hoechstensErsatztasten;
    };
    std::vector<unsigned char> multimedia;
    // Highest keycodes first: least likely on a real keyboard, and neighbours, so one
    // request maps a whole batch.
    for (int taste = max; syms && taste >= min; --taste) {
        const KeySym* eintrag = syms + (taste - min) * breite;
        const bool leer =
            std::all_of(eintrag, eintrag + breite, [](KeySym s) { return s == NoSymbol; });
        if (!leer) {
            vorhanden_[eintrag[0]] = static_cast<unsigned char>(taste);
            if (!istModifikator(taste) && istMultimedia(eintrag, breite)) {
                multimedia.push_back(static_cast<unsigned char>(taste));
                geliehen_[static_cast<unsigned char>(taste)].assign(eintrag, eintrag + breite);
            }
            continue;
        }
        if (!genug() && !istModifikator(taste))
            ersatz_.push_back(static_cast<unsigned char>(taste));
    }
    constexpr std::size_t wenige = 32;
    for (auto taste : multimedia) {
        if (ersatz_.size() >= wenige || genug()) break;
        ersatz_.push_back(taste);
    }
    std::erase_if(geliehen_, [&](const auto& e) {
        return std::find(ersatz_.begin(), ersatz_.end(), e.first) == ersatz_.end();
    });
    if (syms) XFree(syms);
    if (modifikatoren) XFreeModifiermap(modifikatoren);
    if (xkb_) XkbFreeKeyboard(xkb_, 0, True);
    xkb_ = XkbGetMap(d_, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd);
}

XTestTipper::~XTestTipper() {
    raeumeAuf();
    if (xkb_) XkbFreeKeyboard(xkb_, 0, True);
}

void XTestTipper::beruhige() {
    XSync(d_, False);
    std::this_thread::sleep_for(optionen_.beruhigung);
}

void XTestTipper::druecke(unsigned char taste, bool unten) {
    XTestFakeKeyEvent(d_, taste, unten ? True : False, CurrentTime);
}

// How to type this keysym: a key of the layout with its level's modifiers, else a spare
// keycode, noting new assignments in `neu`. Taste 0 when every spare keycode is taken.
XTestTipper::Griff XTestTipper::griffFuer(unsigned long keysym, std::vector<unsigned char>& neu) {
    if (const Griff g = griff(keysym); g.taste) return g;
    return {ersatzFuer(keysym, neu), 0};
}

unsigned char XTestTipper::ersatzFuer(unsigned long keysym, std::vector<unsigned char>& neu) {
    if (const auto it = belegung_.find(keysym); it != belegung_.end()) return it->second;
    // Round robin: a keycode typed a moment ago is the last to get a new symbol, since a
    // client may not have read that key yet.
    for (std::size_t n = 0; n < ersatz_.size(); ++n) {
        const std::size_t i = (naechste_ + n) % ersatz_.size();
        const unsigned char taste = ersatz_[i];
        const auto frueher = symbolAuf_.find(taste);
        if (frueher != symbolAuf_.end()) {
            const auto b = belegung_.find(frueher->second);
            if (b != belegung_.end() && b->second == taste) continue; // taken in this batch
        }
        naechste_ = i + 1;
        belegung_[keysym] = taste;
        symbolAuf_[taste] = keysym;
        neu.push_back(taste);
        return taste;
    }
    return 0;
}

void XTestTipper::belege(const std::vector<unsigned char>& neu) {
    if (neu.empty()) return;
    schreibe(neu, false);
    beruhige();
}

// One request per run of neighbouring keycodes: every request makes clients reload.
// original: the keycodes get back what they had before we used them.
void XTestTipper::schreibe(const std::vector<unsigned char>& tasten, bool original) {
    std::vector<unsigned char> sortiert = tasten;
    std::sort(sortiert.begin(), sortiert.end());
    auto symboleVon = [&](unsigned char taste) -> std::vector<KeySym> {
        if (original) {
            const auto it = geliehen_.find(taste);
            if (it != geliehen_.end()) return {it->second.begin(), it->second.end()};
            return {NoSymbol};
        }
        const auto it = symbolAuf_.find(taste);
        const KeySym s = it != symbolAuf_.end() ? it->second : NoSymbol;
        return {s, s};
    };
    std::size_t i = 0;
    while (i < sortiert.size()) {
        std::size_t j = i;
        while (j + 1 < sortiert.size() && sortiert[j + 1] == sortiert[j] + 1)
            ++j;
        std::vector<std::vector<KeySym>> eintraege;
        std::size_t breite = 1;
        for (std::size_t k = i; k <= j; ++k) {
            eintraege.push_back(symboleVon(sortiert[k]));
            breite = std::max(breite, eintraege.back().size());
        }
        std::vector<KeySym> syms;
        for (auto& e : eintraege) {
            e.resize(breite, NoSymbol);
            syms.insert(syms.end(), e.begin(), e.end());
        }
        XChangeKeyboardMapping(d_, sortiert[i], static_cast<int>(breite), syms.data(),
                               static_cast<int>(j - i + 1));
        i = j + 1;
    }
}

// Presses and releases modifier keys so that exactly `modifikatoren` are held.
void XTestTipper::halte(unsigned int modifikatoren, unsigned int& gehalten) {
    for (const auto& [maske, taste] : modTaste_)
        if ((gehalten & maske) && !(modifikatoren & maske)) druecke(taste, false);
    for (const auto& [maske, taste] : modTaste_)
        if (!(gehalten & maske) && (modifikatoren & maske)) druecke(taste, true);
    gehalten = modifikatoren;
}

// A modifier stays down across neighbouring characters of the same level.
void XTestTipper::tippeFolge(const std::vector<Griff>& griffe) {
    int n = 0;
    unsigned int gehalten = 0;
    for (const Griff& g : griffe) {
        halte(g.modifikatoren, gehalten);
        druecke(g.taste, true);
        druecke(g.taste, false);
        if (++n % flushAlle == 0) XFlush(d_);
    }
    halte(0, gehalten);
    XSync(d_, False);
}

bool XTestTipper::tippe(const QString& text) {
    // Code points, never UTF-16 halves: a character outside the BMP is one key.
    const auto zeichen = text.toUcs4();
    std::vector<unsigned long> folge;
    for (qsizetype i = 0; i < zeichen.size(); ++i) {
        const char32_t z = zeichen[i];
        if (z == '\r') {
            if (i + 1 < zeichen.size() && zeichen[i + 1] == '\n') continue;
            folge.push_back(XK_Return);
        } else if (z == '\n') {
            folge.push_back(XK_Return);
        } else if (z == '\t') {
            folge.push_back(XK_Tab);
        } else if (z < 0x20 || (z >= 0x7f && z < 0xa0) || (z >= 0xd800 && z <= 0xdfff) ||
                   z > 0x10ffff) {
            continue; // controls and broken halves cannot be typed
        } else {
            folge.push_back(keysymFuer(z));
        }
    }
    bool alles = true;
    std::vector<unsigned char> neu;
    std::vector<Griff> lauf;
    for (auto keysym : folge) {
        Griff g = griffFuer(keysym, neu);
        if (g.taste == 0 && !belegung_.empty()) {
            // Spare keycodes exhausted: type what is mapped, then start a new batch.
            belege(neu);
            neu.clear();
            tippeFolge(lauf);
            lauf.clear();
            // Keycodes just typed get new symbols next. A client that reloads its keymap
            // late would read those keys with the new symbols: give it ample time.
            for (int i = 0; i < 5; ++i)
                beruhige();
            belegung_.clear();
            g = griffFuer(keysym, neu);
        }
        if (g.taste == 0) {
            alles = false;
            continue;
        }
        lauf.push_back(g);
    }
    belege(neu);
    tippeFolge(lauf);
    return alles;
}

bool XTestTipper::akkord(unsigned long keysym, bool strg, bool umschalt) {
    std::vector<unsigned char> neu;
    // Shortcuts name the key of the first layout, as toolkits match them in any layout.
    const auto vorhanden = vorhanden_.find(keysym);
    const unsigned char taste =
        vorhanden != vorhanden_.end() ? vorhanden->second : ersatzFuer(keysym, neu);
    const unsigned char strgTaste =
        vorhanden_.contains(XK_Control_L) ? vorhanden_[XK_Control_L] : 0;
    const unsigned char umschaltTaste =
        vorhanden_.contains(XK_Shift_L) ? vorhanden_[XK_Shift_L] : 0;
    if (taste == 0 || (strg && !strgTaste) || (umschalt && !umschaltTaste)) return false;
    belege(neu);
    if (strg) druecke(strgTaste, true);
    if (umschalt) druecke(umschaltTaste, true);
    druecke(taste, true);
    druecke(taste, false);
    if (umschalt) druecke(umschaltTaste, false);
    if (strg) druecke(strgTaste, false);
    XSync(d_, False);
    return true;
}

bool XTestTipper::ruecktaste(int anzahl) {
    const auto it = vorhanden_.find(XK_BackSpace);
    if (it == vorhanden_.end()) return false;
    tippeFolge(std::vector<Griff>(static_cast<std::size_t>(std::max(0, anzahl)), {it->second, 0}));
    return true;
}

void XTestTipper::raeumeAuf() {
    if (symbolAuf_.empty()) return;
    beruhige(); // typed keys must be digested before their symbols go
    std::vector<unsigned char> belegt;
    for (const auto& eintrag : symbolAuf_)
        belegt.push_back(eintrag.first);
    schreibe(belegt, true);
    symbolAuf_.clear();
    belegung_.clear();
    XSync(d_, False);
}

XTestTipper::Gehalten XTestTipper::loeseGehaltene() {
    Gehalten g;
    char tasten[32];
    XQueryKeymap(d_, tasten);
    XModifierKeymap* m = XGetModifierMapping(d_);
    if (m) {
        for (int mod = 0; mod < 8; ++mod) {
            if (mod == LockMapIndex) continue;
            for (int k = 0; k < m->max_keypermod; ++k) {
                const unsigned char taste = m->modifiermap[mod * m->max_keypermod + k];
                if (taste && istUnten(tasten, taste) &&
                    std::find(g.tasten.begin(), g.tasten.end(), taste) == g.tasten.end())
                    g.tasten.push_back(taste);
            }
        }
        XFreeModifiermap(m);
    }
    for (auto taste : g.tasten)
        druecke(taste, false);
    XkbStateRec zustand;
    if (XkbGetState(d_, XkbUseCoreKbd, &zustand) == Success && (zustand.locked_mods & LockMask)) {
        XkbLockModifiers(d_, XkbUseCoreKbd, LockMask, 0);
        g.feststelltaste = true;
    }
    // Nothing held, nothing to check: each round trip here is a wait for the X server,
    // which on a busy machine delays the keys that follow.
    if (g.tasten.empty()) return g;
    XSync(d_, False);
    // A key held on another device cannot be released from here: not ours to press again.
    XQueryKeymap(d_, tasten);
    std::erase_if(g.tasten, [&](unsigned char taste) { return istUnten(tasten, taste); });
    return g;
}

void XTestTipper::stelleWiederHer(const Gehalten& gehalten) {
    if (gehalten.tasten.empty() && !gehalten.feststelltaste) return;
    for (auto taste : gehalten.tasten)
        druecke(taste, true);
    if (gehalten.feststelltaste) XkbLockModifiers(d_, XkbUseCoreKbd, LockMask, LockMask);
    XSync(d_, False);
}
