/*
 * Evaluates an arithmetic expression by recursive descent and turns a result into text. werte()
 * drops blanks and euro signs, then a Parser walks one position through the characters: ausdruck()
 * handles sums, term() products, faktor() signs and parentheses, zahl() the numbers. An empty
 * optional from a deeper level is passed up and makes the whole expression invalid. formatiere()
 * is a separate step that takes the finished double.
 */
#include "VokamiCore/Agent/Rechner.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <vector>

namespace Rechner {
namespace {

// Good for one pass: pos_ only moves forward, so a second ausdruck() would go on where the first
// stopped.
class Parser {
public:
    explicit Parser(std::vector<char32_t> zeichen)
        : z_(std::move(zeichen)) {}

    bool amEnde() const { return pos_ >= z_.size(); }

    std::optional<double> ausdruck() {
        auto links = term();
        // Folding in a loop keeps the operators left-associative: 10-3-2 gives 7-2 = 5, not 10-1 =
        // 9.
        while (links && !amEnde() && (z_[pos_] == U'+' || z_[pos_] == U'-')) {
            const char32_t op = z_[pos_++];
            const auto rechts = term();
            if (!rechts) return std::nullopt;
            *links = op == U'+' ? *links + *rechts : *links - *rechts;
        }
        return links;
    }

private:
    std::optional<double> term() {
        auto links = faktor();
        while (links && !amEnde() && (z_[pos_] == U'*' || z_[pos_] == U'/')) {
            const char32_t op = z_[pos_++];
            const auto rechts = faktor();
            if (!rechts) return std::nullopt;
            if (op == U'/') {
                // Also catches -0.0, which compares equal to 0.0, so 1/-0 is invalid rather than
                // infinite.
                if (*rechts == 0.0) return std::nullopt;
                *links /= *rechts;
            } else {
                *links *= *rechts;
            }
        }
        return links;
    }

    std::optional<double> faktor() {
        if (amEnde()) return std::nullopt;
        const char32_t c = z_[pos_];
        if (c == U'(') {
            ++pos_;
            const auto wert = ausdruck();
            if (!wert || amEnde() || z_[pos_] != U')') return std::nullopt;
            ++pos_;
            return wert;
        }
        // The recursion lets signs stack: 2--3 is 2-(-3) = 5.
        if (c == U'-') {
            ++pos_;
            const auto wert = faktor();
            if (!wert) return std::nullopt;
            return -*wert;
        }
        if (c == U'+') {
            ++pos_;
            return faktor();
        }
        return zahl();
    }

    std::optional<double> zahl() {
        QString text;
        while (!amEnde()) {
            const char32_t c = z_[pos_];
            if (c == U',' || c == U'.') {
                text += u'.';
            } else if (QChar::isDigit(c) || QChar::category(c) == QChar::Number_Letter ||
                       QChar::category(c) == QChar::Number_Other) {
                text += QString::fromUcs4(&c, 1);
            } else {
                break;
            }
            ++pos_;
        }
        // Both separators have become points by now, so 1.000,50 holds two and is rejected, while
        // 1.000 reads as 1.
        if (text.isEmpty() || text.count(u'.') > 1) return std::nullopt;
        // isDigit() also accepts digits of other scripts, and the number categories take in ½;
        // only ASCII digits get past here.
        for (const QChar c : text)
            if (c != u'.' && (c < u'0' || c > u'9')) return std::nullopt;
        if (text == QStringLiteral(".")) return std::nullopt;
        bool ok = false;
        const double wert = QLocale::c().toDouble(text, &ok);
        if (!ok) return std::nullopt;
        return wert;
    }

    std::vector<char32_t> z_;
    std::size_t pos_ = 0;
};

} // namespace

std::optional<double> werte(const QString& ausdruck) {
    std::vector<char32_t> zeichen;
    // Dropping blanks before parsing joins split numbers: "1 000" becomes 1000.
    for (const char32_t c : ausdruck.toUcs4())
        if (c != U' ' && c != U'€') zeichen.push_back(c);
    Parser p(std::move(zeichen));
    const auto wert = p.ausdruck();
    if (!wert || !p.amEnde()) return std::nullopt;
    return wert;
}

QString formatiere(double wert) {
    if (!std::isfinite(wert))
        return QStringLiteral("Fehler: Ergebnis außerhalb des Zahlenbereichs");
    const double gerundet = std::round(wert); // halves away from zero
    // Exact comparison: 2.999 is not whole and prints as "3.00".
    if (wert != gerundet) return QString::asprintf("%.2f", wert);
    // 2^63 itself does not fit: the range check is strict at the top.
    constexpr double grenze = 9223372036854775808.0;
    if (gerundet >= -grenze && gerundet < grenze)
        return QString::number(static_cast<qint64>(gerundet));
    return QString::number(gerundet, 'f', 0);
}

} // namespace Rechner
