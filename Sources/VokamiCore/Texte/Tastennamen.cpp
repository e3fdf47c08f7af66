/*
 * Turns key codes and modifier bits into text for display, in two ways. name, zeichen and
 * kombiName use fixed German names and symbols, while anzeige builds a name from the interface's
 * translated texts. Both draw on constant tables keyed by key code that are filled on first use,
 * and a code found in no table is shown by its number. anzeige goes through tastenName for the key
 * itself and modifierName for the modifiers.
 */
#include "VokamiCore/Texte/Tastennamen.h"

#include "VokamiCore/Texte/Texte.h"

#include <QHash>
#include <QStringList>

namespace Tastennamen {

namespace {

QString tasteMitNummer(quint16 keyCode) {
    return QStringLiteral("Taste %1").arg(keyCode);
}

const QHash<quint16, QString>& namen() {
    static const QHash<quint16, QString> t{
        {59, QStringLiteral("Linke Strg")},
        {62, QStringLiteral("Rechte Strg")},
        {56, QStringLiteral("Linke Umschalt")},
        {60, QStringLiteral("Rechte Umschalt")},
        {58, QStringLiteral("Linke Alt")},
        {61, QStringLiteral("Rechte Alt")},
        {55, QStringLiteral("Linke Super")},
        {54, QStringLiteral("Rechte Super")},
        {63, QStringLiteral("fn")},
        {49, QStringLiteral("Leertaste")},
        {36, QStringLiteral("Return")},
        {48, QStringLiteral("Tab")},
        {96, QStringLiteral("F5")},
        {97, QStringLiteral("F6")},
        {98, QStringLiteral("F7")},
        {100, QStringLiteral("F8")},
        {101, QStringLiteral("F9")},
        {109, QStringLiteral("F10")},
        {103, QStringLiteral("F11")},
        {111, QStringLiteral("F12")},
        {105, QStringLiteral("F13")},
        {107, QStringLiteral("F14")},
        {113, QStringLiteral("F15")},
    };
    return t;
}

const QHash<quint16, QString>& symbole() {
    static const QHash<quint16, QString> t{
        {0, QStringLiteral("A")},     {11, QStringLiteral("B")},    {8, QStringLiteral("C")},
        {2, QStringLiteral("D")},     {14, QStringLiteral("E")},    {3, QStringLiteral("F")},
        {5, QStringLiteral("G")},     {4, QStringLiteral("H")},     {34, QStringLiteral("I")},
        {38, QStringLiteral("J")},    {40, QStringLiteral("K")},    {37, QStringLiteral("L")},
        {46, QStringLiteral("M")},    {45, QStringLiteral("N")},    {31, QStringLiteral("O")},
        {35, QStringLiteral("P")},    {12, QStringLiteral("Q")},    {15, QStringLiteral("R")},
        {1, QStringLiteral("S")},     {17, QStringLiteral("T")},    {32, QStringLiteral("U")},
        {9, QStringLiteral("V")},     {13, QStringLiteral("W")},    {7, QStringLiteral("X")},
        {16, QStringLiteral("Y")},    {6, QStringLiteral("Z")},     {29, QStringLiteral("0")},
        {18, QStringLiteral("1")},    {19, QStringLiteral("2")},    {20, QStringLiteral("3")},
        {21, QStringLiteral("4")},    {23, QStringLiteral("5")},    {22, QStringLiteral("6")},
        {26, QStringLiteral("7")},    {28, QStringLiteral("8")},    {25, QStringLiteral("9")},
        {49, QStringLiteral("␣")},    {36, QStringLiteral("↩")},    {48, QStringLiteral("⇥")},
        {51, QStringLiteral("⌫")},    {122, QStringLiteral("F1")},  {120, QStringLiteral("F2")},
        {99, QStringLiteral("F3")},   {118, QStringLiteral("F4")},  {96, QStringLiteral("F5")},
        {97, QStringLiteral("F6")},   {98, QStringLiteral("F7")},   {100, QStringLiteral("F8")},
        {101, QStringLiteral("F9")},  {109, QStringLiteral("F10")}, {103, QStringLiteral("F11")},
        {111, QStringLiteral("F12")},
    };
    return t;
}

} // namespace

// The second parameter has no effect on the result. Code 49 gives "Leertaste"; code 0 has a symbol
// but no entry in namen(), so it gives "Taste 0".
QString name(quint16 keyCode, bool /*istModifier*/) {
    return namen().value(keyCode, tasteMitNummer(keyCode));
}

QString zeichen(quint16 keyCode) {
    return symbole().value(keyCode, tasteMitNummer(keyCode));
}

// Left and right keys share one bit. Everything not listed ends at flagControl, not only 59 and
// 62, so the result means something only for modifier keys; anzeige calls it just for its eight
// listed codes.
quint64 flag(quint16 keyCode) {
    switch (keyCode) {
    case 54:
    case 55:
        return flagCommand;
    case 56:
    case 60:
        return flagShift;
    case 58:
    case 61:
        return flagOption;
    default:
        return flagControl;
    }
}

// The symbols come in a fixed order whatever the bits' values: flagControl and flagCommand with
// code 11 give "⌃⌘B". Other bits in the mask are ignored.
QString kombiName(quint16 keyCode, quint64 modifiers) {
    QString s;
    if (modifiers & flagControl) s += QStringLiteral("⌃");
    if (modifiers & flagOption) s += QStringLiteral("⌥");
    if (modifiers & flagShift) s += QStringLiteral("⇧");
    if (modifiers & flagCommand) s += QStringLiteral("⌘");
    return s + zeichen(keyCode);
}

namespace {

QString t(const char* schluessel) {
    return Texte::text(QString::fromLatin1(schluessel));
}

// The US layout's character of the keys of the main block that are not letters or
// digits.
const QHash<quint16, QString>& satzzeichen() {
    static const QHash<quint16, QString> z{
        {10, QStringLiteral("<")},  {24, QStringLiteral("=")},  {27, QStringLiteral("-")},
        {30, QStringLiteral("]")},  {33, QStringLiteral("[")},  {39, QStringLiteral("'")},
        {41, QStringLiteral(";")},  {42, QStringLiteral("\\")}, {43, QStringLiteral(",")},
        {44, QStringLiteral("/")},  {47, QStringLiteral(".")},  {50, QStringLiteral("`")},
        {123, QStringLiteral("←")}, {124, QStringLiteral("→")}, {125, QStringLiteral("↓")},
        {126, QStringLiteral("↑")},
    };
    return z;
}

// Keys with a name of their own in the interface's texts.
const char* namensSchluessel(quint16 keyCode) {
    switch (keyCode) {
    case 36:
        return "taste.eingabe";
    case 48:
        return "taste.tab";
    case 49:
        return "taste.leer";
    case 51:
        return "taste.ruecktaste";
    case 53:
        return "taste.esc";
    case 57:
        return "taste.feststell";
    case 114:
        return "taste.einfg";
    case 115:
        return "taste.pos1";
    case 116:
        return "taste.bildAuf";
    case 117:
        return "taste.entf";
    case 119:
        return "taste.ende";
    case 121:
        return "taste.bildAb";
    default:
        return nullptr;
    }
}

// The keypad's keys and what they show.
const QHash<quint16, QString>& ziffernblock() {
    static const QHash<quint16, QString> z{
        {65, QStringLiteral(".")}, {67, QStringLiteral("*")}, {69, QStringLiteral("+")},
        {75, QStringLiteral("/")}, {78, QStringLiteral("-")}, {81, QStringLiteral("=")},
        {82, QStringLiteral("0")}, {83, QStringLiteral("1")}, {84, QStringLiteral("2")},
        {85, QStringLiteral("3")}, {86, QStringLiteral("4")}, {87, QStringLiteral("5")},
        {88, QStringLiteral("6")}, {89, QStringLiteral("7")}, {91, QStringLiteral("8")},
        {92, QStringLiteral("9")},
    };
    return z;
}

// Expects exactly one bit. A mask of several matches none of the comparisons and would be named as
// the super key.
QString modifierName(quint64 bit) {
    if (bit == flagControl) return t("taste.strg");
    if (bit == flagOption) return t("taste.alt");
    if (bit == flagShift) return t("taste.umschalt");
    return t("taste.super");
}

QString tastenName(quint16 keyCode) {
    // Has to come before symbole(): codes 36, 48, 49 and 51 are in that table too, as "↩", "⇥",
    // "␣" and "⌫", but are to be shown by their translated names.
    if (const char* s = namensSchluessel(keyCode)) return t(s);
    if (satzzeichen().contains(keyCode)) return satzzeichen().value(keyCode);
    // The keypad's enter key is handled apart from ziffernblock() because its label is itself a
    // translated text, which is put into the keypad text.
    if (keyCode == 76) return t("taste.ziffernblock").arg(t("taste.eingabe"));
    if (ziffernblock().contains(keyCode))
        return t("taste.ziffernblock").arg(ziffernblock().value(keyCode));
    // An unknown code yields an empty string here, so emptiness is tested before at(0) is read.
    // The limit of three fits the longest entries, such as "F12".
    const QString zeichen = symbole().value(keyCode);
    // The stored symbols of letters, digits and function keys are their Linux names too.
    if (!zeichen.isEmpty() && zeichen.size() <= 3 && zeichen.at(0).isLetterOrNumber())
        return zeichen;
    // Function keys that symbole() lacks, as code to number: 105 becomes "F13" and 90 becomes
    // "F20".
    static const QHash<quint16, int> weitereF{{105, 13}, {107, 14}, {113, 15}, {106, 16},
                                              {64, 17},  {79, 18},  {80, 19},  {90, 20}};
    if (weitereF.contains(keyCode)) return QStringLiteral("F%1").arg(weitereF.value(keyCode));
    return t("taste.nummer").arg(keyCode);
}

} // namespace

QString anzeige(qint64 keyCode, quint64 modifiers, bool istModifierTaste) {
    // The range is checked before the cast to quint16, which would otherwise wrap: 65536 would
    // become 0 and be shown as "A". The number text shows the full value.
    if (keyCode < 0 || keyCode > 0xFFFF) return t("taste.nummer").arg(keyCode);
    const auto code = quint16(keyCode);
    // A modifier key pressed alone is named with its side: 54 puts the super key's name into the
    // "taste.rechts" text, 59 the control key's into "taste.links". Other codes, such as 57, take
    // their plain name.
    if (istModifierTaste && modifiers == 0) {
        const bool rechts = code == 54 || code == 60 || code == 61 || code == 62;
        switch (code) {
        case 54:
        case 55:
        case 56:
        case 58:
        case 59:
        case 60:
        case 61:
        case 62:
            return t(rechts ? "taste.rechts" : "taste.links").arg(modifierName(flag(code)));
        default:
            return tastenName(code);
        }
    }
    QStringList teile;
    // Same order as in kombiName, so a combination reads alike however its bits were gathered.
    // flagShift and flagControl with code 0 give the control name, the shift name and "A", joined
    // by "+".
    for (const quint64 bit : {flagControl, flagOption, flagShift, flagCommand})
        if (modifiers & bit) teile.append(modifierName(bit));
    teile.append(tastenName(code));
    return teile.join(u'+');
}

} // namespace Tastennamen
