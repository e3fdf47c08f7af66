#include "VokamiCore/Texte/Tastennamen.h"

#include <QHash>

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

QString name(quint16 keyCode, bool /*istModifier*/) {
    return namen().value(keyCode, tasteMitNummer(keyCode));
}

QString zeichen(quint16 keyCode) {
    return symbole().value(keyCode, tasteMitNummer(keyCode));
}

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

QString kombiName(quint16 keyCode, quint64 modifiers) {
    QString s;
    if (modifiers & flagControl) s += QStringLiteral("⌃");
    if (modifiers & flagOption) s += QStringLiteral("⌥");
    if (modifiers & flagShift) s += QStringLiteral("⇧");
    if (modifiers & flagCommand) s += QStringLiteral("⌘");
    return s + zeichen(keyCode);
}

} // namespace Tastennamen
