#include "Vokami/Agent/SichtbarerText.h"

#include <QList>

namespace SichtbarerText {
namespace {

QString sichtbar(const QString& text, bool zeilenBehalten) {
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (zeilenBehalten && (c == U'\n' || c == U'\t')) {
            ergebnis += QChar(c);
        } else if (c < 0x20) {
            ergebnis += QChar(char16_t(0x2400 + c)); // the control pictures block
        } else if (c == 0x7F) {
            ergebnis += QChar(char16_t(0x2421));
        } else if (QChar::category(c) == QChar::Other_Control ||
                   QChar::category(c) == QChar::Other_Format ||
                   QChar::category(c) == QChar::Separator_Line ||
                   QChar::category(c) == QChar::Separator_Paragraph ||
                   QChar::category(c) == QChar::Other_Surrogate ||
                   QChar::category(c) == QChar::Other_NotAssigned) {
            ergebnis += QStringLiteral("⟨U+%1⟩").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        } else {
            ergebnis += QString::fromUcs4(&c, 1);
        }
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
