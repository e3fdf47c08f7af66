/*
 * Translates between X11 keycodes and the stored key codes by array lookup in both directions.
 * Both arrays are built at compile time from one list of pairs, and evdev codes without a pair get
 * a code from the private range. The two functions check their ranges before indexing, so unknown
 * input ends in -1 or 0.
 */
#include "Plattform/X11/X11Tastentabelle.h"

#include <array>

namespace {

struct Paar {
    qint64 code;
    int evdev;
};

// Virtual key code → evdev code (linux/input-event-codes.h).
constexpr Paar paare[] = {
    {0, 30},    {1, 31},    {2, 32},    {3, 33},    {4, 35},    {5, 34},    {6, 44},    {7, 45},
    {8, 46},    {9, 47},    {10, 86},   {11, 48},   {12, 16},   {13, 17},   {14, 18},   {15, 19},
    {16, 21},   {17, 20},   {18, 2},    {19, 3},    {20, 4},    {21, 5},    {22, 7},    {23, 6},
    {24, 13},   {25, 10},   {26, 8},    {27, 12},   {28, 9},    {29, 11},   {30, 27},   {31, 24},
    {32, 22},   {33, 26},   {34, 23},   {35, 25},   {36, 28},   {37, 38},   {38, 36},   {39, 40},
    {40, 37},   {41, 39},   {42, 43},   {43, 51},   {44, 53},   {45, 49},   {46, 50},   {47, 52},
    {48, 15},   {49, 57},   {50, 41},   {51, 14},   {53, 1},    {54, 126},  {55, 125},  {56, 42},
    {57, 58},   {58, 56},   {59, 29},   {60, 54},   {61, 100},  {62, 97},   {64, 187},  {65, 83},
    {67, 55},   {69, 78},   {71, 69},   {72, 115},  {73, 114},  {74, 113},  {75, 98},   {76, 96},
    {78, 74},   {79, 188},  {80, 189},  {81, 117},  {82, 82},   {83, 79},   {84, 80},   {85, 81},
    {86, 75},   {87, 76},   {88, 77},   {89, 71},   {90, 190},  {91, 72},   {92, 73},   {93, 124},
    {94, 89},   {95, 95},   {96, 63},   {97, 64},   {98, 65},   {99, 61},   {100, 66},  {101, 67},
    {102, 123}, {103, 87},  {104, 122}, {105, 183}, {106, 186}, {107, 184}, {109, 68},  {110, 127},
    {111, 88},  {113, 185}, {114, 110}, {115, 102}, {116, 104}, {117, 111}, {118, 62},  {119, 107},
    {120, 60},  {121, 109}, {122, 59},  {123, 105}, {124, 106}, {125, 108}, {126, 103},
};

constexpr int ersterKeycode = 8;
constexpr int anzahlKeycodes = 256;

// One array per direction; in evdevFuerCode, -1 marks a code without a key.
struct Tabellen {
    std::array<qint64, anzahlKeycodes> codeFuerEvdev{};
    std::array<int, 128> evdevFuerCode{};
};

constexpr Tabellen baue() {
    Tabellen t;
    for (int e = 0; e < anzahlKeycodes; ++e)
        t.codeFuerEvdev[e] = X11Tastentabelle::eigenerBereich + e;
    for (auto& e : t.evdevFuerCode)
        e = -1;
    // Overwrites the defaults. A code or evdev number listed twice would keep only its last
    // partner and break the way back.
    for (const auto& p : paare) {
        t.codeFuerEvdev[p.evdev] = p.code;
        t.evdevFuerCode[p.code] = p.evdev;
    }
    return t;
}

// Being constexpr, a pair with an index outside the arrays stops the build.
constexpr Tabellen tabellen = baue();

} // namespace

namespace X11Tastentabelle {

qint64 virtuellerCode(int x11Keycode) {
    // Keycode 38 is evdev 30 and gives code 0, so 0 is a valid key here and -1 the failure.
    if (x11Keycode < ersterKeycode || x11Keycode >= anzahlKeycodes) return -1;
    return tabellen.codeFuerEvdev[x11Keycode - ersterKeycode];
}

int x11Keycode(qint64 code) {
    if (code >= 0 && code < qint64(tabellen.evdevFuerCode.size())) {
        const int evdev = tabellen.evdevFuerCode[code];
        // Code 52 has no pair and gives 0, which no X11 key uses.
        return evdev < 0 ? 0 : evdev + ersterKeycode;
    }
    const qint64 evdev = code - eigenerBereich;
    // Has to precede the array access below. 0x1000 + 84 gives keycode 92; 0x1000 + 30 gives 0,
    // since evdev 30 is already code 0.
    if (evdev < 0 || evdev + ersterKeycode >= anzahlKeycodes) return 0;
    // An evdev code that has a virtual key code is only reachable under that code.
    if (tabellen.codeFuerEvdev[evdev] != code) return 0;
    return int(evdev) + ersterKeycode;
}

} // namespace X11Tastentabelle
