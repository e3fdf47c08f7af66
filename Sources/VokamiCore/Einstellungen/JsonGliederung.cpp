#include "VokamiCore/Einstellungen/JsonGliederung.h"

#include <cstdint>
#include <cstring>

namespace JsonGliederung {

namespace {

bool istLeer(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype ueberspringeLeeres(QByteArrayView t, qsizetype i) {
    while (i < t.size() && istLeer(t[i]))
        ++i;
    return i;
}

// `i` stands on the opening quote; returns the place after the closing one, or -1. The
// closing quote is the first one not escaped: preceded by an even number of backslashes.
qsizetype endeDerZeichenkette(QByteArrayView t, qsizetype i) {
    const char* anfang = t.data();
    ++i;
    while (i < t.size()) {
        const void* q = std::memchr(anfang + i, '"', size_t(t.size() - i));
        if (!q) return -1;
        const qsizetype stelle = static_cast<const char*>(q) - anfang;
        qsizetype striche = 0;
        while (stelle - striche > i && t[stelle - striche - 1] == '\\')
            ++striche;
        if (striche % 2 == 0) return stelle + 1;
        i = stelle + 1;
    }
    return -1;
}

// The place after the value that starts at `i`, or -1.
qsizetype endeDesWerts(QByteArrayView t, qsizetype i) {
    if (i >= t.size()) return -1;
    if (t[i] == '"') return endeDerZeichenkette(t, i);
    if (t[i] == '{' || t[i] == '[') {
        QByteArray offen; // the brackets still open, to match each closing one
        while (i < t.size()) {
            const char c = t[i];
            if (c == '"') {
                i = endeDerZeichenkette(t, i);
                if (i < 0) return -1;
                continue;
            }
            if (c == '{' || c == '[') {
                offen.append(c == '{' ? '}' : ']');
            } else if (c == '}' || c == ']') {
                if (offen.isEmpty() || offen.back() != c) return -1;
                offen.chop(1);
                if (offen.isEmpty()) return i + 1;
            }
            ++i;
        }
        return -1;
    }
    // A number or a literal: up to the next separator.
    const qsizetype anfang = i;
    while (i < t.size() && !istLeer(t[i]) && t[i] != ',' && t[i] != '}' && t[i] != ']')
        ++i;
    return i > anfang ? i : -1;
}

// Sixteen bytes at a time, in the compiler's portable vector types: a huge value is scanned
// at memory speed rather than byte by byte. A lane of a comparison is all ones where it holds.
using Block = unsigned char __attribute__((vector_size(16)));
using Maske = signed char __attribute__((vector_size(16)));

Block ladeBlock(const char* p) {
    Block b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

bool alleGesetzt(Maske m) {
    std::uint64_t h[2];
    std::memcpy(h, &m, sizeof h);
    return (h[0] & h[1]) == ~std::uint64_t(0);
}

bool keinerGesetzt(Maske m) {
    std::uint64_t h[2];
    std::memcpy(h, &m, sizeof h);
    return (h[0] | h[1]) == 0;
}

bool istBase64Zeichen(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

Maske base64Zeichen(Block b) {
    return Maske(Block(b - 'A') < 26) | Maske(Block(b - 'a') < 26) | Maske(Block(b - '0') < 10) |
           Maske(b == '+') | Maske(b == '/') | Maske(b == '=');
}

bool istBase64(QByteArrayView t) {
    const char* p = t.data();
    qsizetype i = 0;
    for (; i + 64 <= t.size(); i += 64) {
        const Maske gut = base64Zeichen(ladeBlock(p + i)) & base64Zeichen(ladeBlock(p + i + 16)) &
                          base64Zeichen(ladeBlock(p + i + 32)) &
                          base64Zeichen(ladeBlock(p + i + 48));
        if (!alleGesetzt(gut)) return false;
    }
    for (; i + 16 <= t.size(); i += 16)
        if (!alleGesetzt(base64Zeichen(ladeBlock(p + i)))) return false;
    for (; i < t.size(); ++i)
        if (!istBase64Zeichen(p[i])) return false;
    return true;
}

// The bytes that need a closer look inside a JSON string: controls, quotes, backslashes.
Maske besondereZeichen(Block b) {
    return Maske(b < 0x20) | Maske(b == '"') | Maske(b == '\\');
}

bool istHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool istJsonText(QByteArrayView t) {
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Plain stretches are passed over whole; whatever else is read byte by byte.
        while (i + 16 <= t.size() && keinerGesetzt(besondereZeichen(ladeBlock(t.data() + i))))
            i += 16;
        if (i >= t.size()) break;
        const auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x20 || c == '"') return false;
        if (c != '\\') continue;
        if (++i >= t.size()) return false;
        switch (t[i]) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            break;
        case 'u':
            if (i + 4 >= t.size() || !istHex(t[i + 1]) || !istHex(t[i + 2]) || !istHex(t[i + 3]) ||
                !istHex(t[i + 4]))
                return false;
            i += 4;
            break;
        default:
            return false;
        }
    }
    return t.isValidUtf8();
}

} // namespace

namespace {
// Hands each member to `weiter` in order, until it says stop. 1: the object closed, 0: it
// was stopped, -1: the text is not such an object (up to where it was read).
template <typename Weiter> int durchlaufe(QByteArrayView t, Weiter&& weiter) {
    qsizetype i = ueberspringeLeeres(t, 0);
    if (i >= t.size() || t[i] != '{') return -1;
    i = ueberspringeLeeres(t, i + 1);
    if (i < t.size() && t[i] == '}') {
        i = ueberspringeLeeres(t, i + 1);
        return i == t.size() ? 1 : -1;
    }
    for (;;) {
        if (i >= t.size() || t[i] != '"') return -1;
        Glied g;
        g.schluesselAnfang = i;
        i = endeDerZeichenkette(t, i);
        if (i < 0) return -1;
        g.schluesselLaenge = i - g.schluesselAnfang;
        i = ueberspringeLeeres(t, i);
        if (i >= t.size() || t[i] != ':') return -1;
        i = ueberspringeLeeres(t, i + 1);
        g.wertAnfang = i;
        i = endeDesWerts(t, i);
        if (i < 0) return -1;
        g.wertLaenge = i - g.wertAnfang;
        if (!weiter(g)) return 0;
        i = ueberspringeLeeres(t, i);
        if (i >= t.size()) return -1;
        if (t[i] == '}') break;
        if (t[i] != ',') return -1;
        i = ueberspringeLeeres(t, i + 1);
    }
    i = ueberspringeLeeres(t, i + 1);
    return i == t.size() ? 1 : -1;
}
} // namespace

std::optional<QList<Glied>> gliedere(QByteArrayView t) {
    QList<Glied> glieder;
    if (durchlaufe(t, [&](const Glied& g) {
            glieder.append(g);
            return true;
        }) != 1)
        return std::nullopt;
    return glieder;
}

std::optional<QByteArrayView> wertVon(QByteArrayView t, QByteArrayView name) {
    std::optional<QByteArrayView> wert;
    durchlaufe(t, [&](const Glied& g) {
        if (t.sliced(g.schluesselAnfang, g.schluesselLaenge) != name) return true;
        wert = t.sliced(g.wertAnfang, g.wertLaenge);
        return false;
    });
    return wert;
}

std::optional<EinfacherWert> einfacherWert(QByteArrayView t) {
    qsizetype i = ueberspringeLeeres(t, 0);
    if (i + 3 > t.size() || t[i] != '{') return std::nullopt;
    i = ueberspringeLeeres(t, i + 1);
    if (i + 3 > t.size() || t[i] != '"' || t[i + 2] != '"') return std::nullopt;
    const char typ = t[i + 1];
    if (typ != 'y' && typ != 's') return std::nullopt;
    i = ueberspringeLeeres(t, i + 3);
    if (i >= t.size() || t[i] != ':') return std::nullopt;
    i = ueberspringeLeeres(t, i + 1);
    if (i >= t.size() || t[i] != '"') return std::nullopt;
    const qsizetype anfang = i + 1;
    // The string is taken to end at the last quote, found from the back: had it ended at an
    // earlier one, that quote stands bare inside, which the check of the content refuses. So
    // a huge value is read once, not searched for its end first.
    qsizetype ende = t.size();
    while (ende > anfang && istLeer(t[ende - 1]))
        --ende;
    if (ende <= anfang || t[ende - 1] != '}') return std::nullopt;
    --ende;
    while (ende > anfang && istLeer(t[ende - 1]))
        --ende;
    if (ende <= anfang || t[ende - 1] != '"') return std::nullopt;
    const QByteArrayView inhalt = t.sliced(anfang, ende - 1 - anfang);
    if (typ == 'y' ? !istBase64(inhalt) : !istJsonText(inhalt)) return std::nullopt;
    return EinfacherWert{typ, inhalt};
}

} // namespace JsonGliederung
