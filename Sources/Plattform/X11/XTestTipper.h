#pragma once

#include <QString>

#include <chrono>
#include <map>
#include <vector>

struct _XDisplay;
struct _XkbDesc;

// Synthetic keys through XTEST on one connection (the injector thread's).
//
// A character the active layout has on some level of a key is typed with that key and
// the level's modifiers (Shift, ISO_Level3), read from XKB for the active group and the
// locked modifiers (Num Lock), so the keymap stays as it is. Only characters the layout
// lacks go onto spare keycodes (keycodes without any symbol), in one batch, and clients
// get time to pick up the new map before those keys are pressed. That map stays in place
// while jobs keep coming, so a streamed text needs no new map for characters it already
// used; raeumeAuf() puts the spare keycodes back. A keymap with few empty keycodes lends
// the keycodes of multimedia keys (XF86 symbols). Every press is followed by its release.
class XTestTipper {
public:
    struct Optionen {
        int hoechstensErsatztasten = 0; // 0: every spare keycode
        // Time clients get to see a map change before keys that depend on it arrive,
        // and to digest typed keys before the map changes under them.
        std::chrono::milliseconds beruhigung{100};
    };

    XTestTipper(_XDisplay* d, Optionen optionen);
    ~XTestTipper();
    XTestTipper(const XTestTipper&) = delete;
    XTestTipper& operator=(const XTestTipper&) = delete;

    int ersatztasten() const { return static_cast<int>(ersatz_.size()); }
    // Reads the keyboard map afresh (the user may have switched layouts) unless our own
    // symbols are still on it. Call at the start of every job.
    void bereiteVor();
    bool hatBelegung() const { return !belegung_.empty(); }

    // False when a character could not be typed (no spare keycode at all).
    bool tippe(const QString& text);
    // Control(+Shift)+key; the key is an X keysym.
    bool akkord(unsigned long keysym, bool strg, bool umschalt);
    bool ruecktaste(int anzahl);
    void raeumeAuf();

    // Modifiers the user (or anyone) holds are released before a job and pressed again
    // afterwards, so a held Ctrl does not turn typed letters into shortcuts.
    struct Gehalten {
        std::vector<unsigned char> tasten;
        bool feststelltaste = false;
    };
    Gehalten loeseGehaltene();
    void stelleWiederHer(const Gehalten& gehalten);

    // How a keysym is typed right now: the key and the modifier mask to hold with it;
    // taste 0 when the layout has it nowhere we can reach.
    struct Griff {
        unsigned char taste = 0;
        unsigned int modifikatoren = 0;
    };
    Griff griff(unsigned long keysym) const;

private:
    Griff griffFuer(unsigned long keysym, std::vector<unsigned char>& neu);
    unsigned char ersatzFuer(unsigned long keysym, std::vector<unsigned char>& neu);
    void belege(const std::vector<unsigned char>& neu);
    void schreibe(const std::vector<unsigned char>& tasten, bool original);
    void druecke(unsigned char taste, bool unten);
    void halte(unsigned int modifikatoren, unsigned int& gehalten);
    void tippeFolge(const std::vector<Griff>& griffe);
    void beruhige();
    void ladeTastatur();
    void berechneGriffe(unsigned int gruppe, unsigned int gesperrt);

    _XDisplay* d_;
    Optionen optionen_;
    std::vector<unsigned char> ersatz_; // spare keycodes we may use, highest first
    // Keycodes of multimedia keys we borrow when too few keycodes are empty; their own
    // symbols go back on cleanup.
    std::map<unsigned char, std::vector<unsigned long>> geliehen_;
    std::map<unsigned long, unsigned char> vorhanden_; // keysym at level one -> keycode
    _XkbDesc* xkb_ = nullptr;               // the keymap as it was before we changed anything
    std::map<unsigned long, Griff> griffe_; // active group and locks
    std::map<unsigned int, unsigned char> modTaste_;   // modifier mask -> key that sets it
    std::size_t naechste_ = 0;                         // where the round robin over ersatz_ goes on
    std::map<unsigned long, unsigned char> belegung_;  // keysym -> spare keycode in use
    std::map<unsigned char, unsigned long> symbolAuf_; // spare keycode -> keysym
};
