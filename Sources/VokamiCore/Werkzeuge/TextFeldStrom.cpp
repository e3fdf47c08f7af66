#include "VokamiCore/Werkzeuge/TextFeldStrom.h"

#include "VokamiCore/Grundlagen/Hex.h"

#include <QRegularExpression>

#include <optional>
#include <utility>

namespace {

constexpr char16_t ersatz = u'\uFFFD';

// The four hex digits from `pos` on; nothing when they are not all hex digits.
std::optional<char16_t> hex4(QStringView s, qsizetype pos) {
    int wert = 0;
    for (qsizetype i = pos; i < pos + 4; ++i) {
        const int ziffer = Hex::ziffer(s[i]);
        if (ziffer < 0) return std::nullopt;
        wert = wert * 16 + ziffer;
    }
    return static_cast<char16_t>(wert);
}

// `rest` could still grow into "\uXXXX" once more text arrives (nothing yet counts).
bool koennteEscapeWerden(QStringView rest) {
    if (rest.isEmpty()) return true;
    if (rest.size() >= 6 || rest[0] != u'\\') return false;
    if (rest.size() >= 2 && rest[1] != u'u') return false;
    for (qsizetype i = 2; i < rest.size(); ++i)
        if (Hex::ziffer(rest[i]) < 0) return false;
    return true;
}

} // namespace

QString TextFeldStrom::fuettere(const QString& fragment) {
    if (fertig_) return {};
    if (imText_) return verarbeite(fragment);
    kopf_ += fragment;
    static const QRegularExpression beginn(QStringLiteral(R"("text"\s*:\s*")"));
    // Half a character at the end would make the whole text invalid for the search.
    const bool halb = !kopf_.isEmpty() && kopf_.back().isHighSurrogate();
    const auto treffer = beginn.match(halb ? kopf_.chopped(1) : kopf_);
    if (!treffer.hasMatch()) return {};
    imText_ = true;
    const QString rest = kopf_.mid(treffer.capturedEnd());
    kopf_.clear();
    return verarbeite(rest);
}

QString TextFeldStrom::verarbeite(const QString& eingabe) {
    const QString s = std::exchange(anhaengig_, QString()) + eingabe;
    QString aus;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto halte = [&](qsizetype ab) { anhaengig_ = s.mid(ab); };
    while (i < n) {
        const QChar c = s[i];
        if (c == u'"') {
            fertig_ = true;
            return aus;
        }
        if (c != u'\\') {
            // Half a character at the end waits for its other half.
            if (c.isHighSurrogate() && i + 1 == n) {
                halte(i);
                return aus;
            }
            aus += c;
            ++i;
            continue;
        }
        if (i + 1 >= n) {
            halte(i);
            return aus;
        }
        const QChar art = s[i + 1];
        if (art != u'u') {
            switch (art.unicode()) {
            case u'n':
                aus += u'\n';
                break;
            case u't':
                aus += u'\t';
                break;
            case u'r':
                aus += u'\r';
                break;
            default:
                aus += art; // quote, backslash, slash, and any other character itself
            }
            i += 2;
            continue;
        }
        if (i + 6 > n) {
            halte(i);
            return aus;
        }
        const auto wert = hex4(s, i + 2);
        if (!wert) { // not a number: skipped without output
            i += 6;
            continue;
        }
        const QChar einheit(*wert);
        if (!einheit.isSurrogate()) {
            aus += einheit;
            i += 6;
            continue;
        }
        if (einheit.isLowSurrogate()) { // a second half without its first
            aus += QChar(ersatz);
            i += 6;
            continue;
        }
        // A first half: the second must follow as the next escape.
        const QStringView danach = QStringView(s).mid(i + 6);
        if (koennteEscapeWerden(danach)) {
            halte(i);
            return aus;
        }
        if (danach.size() >= 6 && danach.startsWith(u"\\u")) {
            const auto zweite = hex4(danach, 2);
            if (zweite && QChar(*zweite).isLowSurrogate()) {
                aus += einheit;
                aus += QChar(*zweite);
                i += 12;
                continue;
            }
        }
        aus += QChar(ersatz);
        i += 6;
    }
    return aus;
}
