#include "Plattform/X11/XTestTipper.h"

#include <QList>

#include <algorithm>
#include <thread>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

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
    andereGruppe_ = XkbGetState(d_, XkbUseCoreKbd, &zustand) == Success && zustand.group != 0;
}

// From the server, not Xlib's cache: the cache may still show our own spare symbols.
void XTestTipper::ladeTastatur() {
    ersatz_.clear();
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
}

XTestTipper::~XTestTipper() {
    raeumeAuf();
}

void XTestTipper::beruhige() {
    XSync(d_, False);
    std::this_thread::sleep_for(optionen_.beruhigung);
}

void XTestTipper::druecke(unsigned char taste, bool unten) {
    XTestFakeKeyEvent(d_, taste, unten ? True : False, CurrentTime);
}

// The keycode that types this keysym without modifiers: an existing one at level one
// (when allowed), else a spare keycode, noting new assignments in `neu`. 0 when every
// spare keycode is taken.
unsigned char XTestTipper::tasteFuer(unsigned long keysym, std::vector<unsigned char>& neu,
                                     bool vorhandene) {
    if (auto it = belegung_.find(keysym); it != belegung_.end()) return it->second;
    if (auto it = vorhanden_.find(keysym); vorhandene && it != vorhanden_.end()) return it->second;
    for (auto taste : ersatz_) {
        const auto frueher = symbolAuf_.find(taste);
        if (frueher != symbolAuf_.end()) {
            const auto b = belegung_.find(frueher->second);
            if (b != belegung_.end() && b->second == taste) continue; // taken in this batch
        }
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

void XTestTipper::tippeFolge(const std::vector<unsigned char>& tasten) {
    int n = 0;
    for (auto taste : tasten) {
        druecke(taste, true);
        druecke(taste, false);
        if (++n % flushAlle == 0) XFlush(d_);
    }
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
    std::vector<unsigned char> lauf;
    for (auto keysym : folge) {
        // Under another active layout a first-layout keycode would type that layout's
        // symbol; only keys that are the same everywhere are used directly then.
        const bool vorhandene = !andereGruppe_ || keysym == XK_Return || keysym == XK_Tab;
        unsigned char taste = tasteFuer(keysym, neu, vorhandene);
        if (taste == 0 && !belegung_.empty()) {
            // Spare keycodes exhausted: type what is mapped, then start a new batch.
            belege(neu);
            neu.clear();
            tippeFolge(lauf);
            lauf.clear();
            beruhige();
            belegung_.clear();
            taste = tasteFuer(keysym, neu, vorhandene);
        }
        if (taste == 0) {
            alles = false;
            continue;
        }
        lauf.push_back(taste);
    }
    belege(neu);
    tippeFolge(lauf);
    return alles;
}

bool XTestTipper::akkord(unsigned long keysym, bool strg, bool umschalt) {
    std::vector<unsigned char> neu;
    const unsigned char taste = tasteFuer(keysym, neu, true);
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
    const unsigned char taste = it->second;
    tippeFolge(std::vector<unsigned char>(static_cast<std::size_t>(std::max(0, anzahl)), taste));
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
    XSync(d_, False);
    // A key held on another device cannot be released from here: not ours to press again.
    XQueryKeymap(d_, tasten);
    std::erase_if(g.tasten, [&](unsigned char taste) { return istUnten(tasten, taste); });
    return g;
}

void XTestTipper::stelleWiederHer(const Gehalten& gehalten) {
    for (auto taste : gehalten.tasten)
        druecke(taste, true);
    if (gehalten.feststelltaste) XkbLockModifiers(d_, XkbUseCoreKbd, LockMask, LockMask);
    XSync(d_, False);
}
