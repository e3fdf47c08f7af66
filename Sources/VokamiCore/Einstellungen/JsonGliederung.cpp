#include "VokamiCore/Einstellungen/JsonGliederung.h"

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

bool istBase64(QByteArrayView t) {
    for (const char c : t)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '+' || c == '/' || c == '='))
            return false;
    return true;
}

bool istHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool istJsonText(QByteArrayView t) {
    for (qsizetype i = 0; i < t.size(); ++i) {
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
    i = endeDerZeichenkette(t, i);
    if (i < 0) return std::nullopt;
    const QByteArrayView inhalt = t.sliced(anfang, i - 1 - anfang);
    i = ueberspringeLeeres(t, i);
    if (i >= t.size() || t[i] != '}' || ueberspringeLeeres(t, i + 1) != t.size())
        return std::nullopt;
    if (typ == 'y' ? !istBase64(inhalt) : !istJsonText(inhalt)) return std::nullopt;
    return EinfacherWert{typ, inhalt};
}

} // namespace JsonGliederung
