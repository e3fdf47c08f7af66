#include "Vokami/Agent/SichtbarerText.h"

#include <QList>

namespace SichtbarerText {
namespace {

// Every mark is a glyph the panel's fonts (DejaVu Sans and Sans Mono) have: a mark drawn
// as an empty box would hide what it stands for.
constexpr char16_t zeilenMarke = 0x21B5; // ↵
constexpr char16_t tabMarke = 0x21E5;    // ⇥
constexpr char16_t leerMarke = 0x00B7;   // · for each space of a run

QString codeMarke(char32_t c, qsizetype anzahl = 1) {
    QString m = QStringLiteral("⟨U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    if (anzahl > 1) m += QStringLiteral("×%1").arg(anzahl);
    return m + QStringLiteral("⟩");
}

bool istLeer(char32_t c) {
    return QChar::category(c) == QChar::Separator_Space;
}

// Letters that draw nothing: they would let text hide behind blank room.
bool istUnsichtbar(char32_t c) {
    switch (c) {
    case 0x115F: // Hangul fillers
    case 0x1160:
    case 0x3164:
    case 0xFFA0:
    case 0x2800: // braille blank
        return true;
    default:
        break;
    }
    const auto k = QChar::category(c);
    return k == QChar::Other_Control || k == QChar::Other_Format || k == QChar::Separator_Line ||
           k == QChar::Separator_Paragraph || k == QChar::Other_Surrogate ||
           k == QChar::Other_NotAssigned;
}

QString sichtbar(const QString& text, bool zeilenBehalten) {
    const QList<uint> zeichen = text.toUcs4();
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (qsizetype i = 0; i < zeichen.size();) {
        const char32_t c = zeichen[i];
        if (istLeer(c)) {
            qsizetype ende = i;
            while (ende < zeichen.size() && istLeer(zeichen[ende]))
                ++ende;
            // One blank between words is just that; a run of them could push what follows
            // onto a line of its own, so each is shown.
            if (ende - i == 1) {
                ergebnis += QString::fromUcs4(&c, 1);
                i = ende;
                continue;
            }
            while (i < ende) {
                const char32_t b = zeichen[i];
                qsizetype gleich = i;
                while (gleich < ende && zeichen[gleich] == b)
                    ++gleich;
                if (b == U' ')
                    ergebnis += QString(gleich - i, QChar(leerMarke));
                else
                    ergebnis += codeMarke(b, gleich - i);
                i = gleich;
            }
            continue;
        }
        if (c == U'\n') {
            ergebnis += QChar(zeilenMarke);
            if (zeilenBehalten) ergebnis += u'\n';
        } else if (c == U'\t') {
            ergebnis += QChar(tabMarke);
        } else if (istUnsichtbar(c)) {
            ergebnis += codeMarke(c);
        } else {
            ergebnis += QString::fromUcs4(&c, 1);
        }
        ++i;
    }
    return ergebnis;
}

} // namespace

QString aus(const QString& text) {
    return sichtbar(text, true);
}

QString zeile(const QString& text) {
    return sichtbar(text, false);
}

} // namespace SichtbarerText
