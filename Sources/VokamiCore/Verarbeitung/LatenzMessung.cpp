/*
 * Collects named durations and renders them as one JSON line, written by hand to control key
 * order, escaping and number format. The clock starts in the constructor; stempel() and setze()
 * append to one list, and jsonl() reads it without changing it, so a record can be rendered more
 * than once.
 */
#include "VokamiCore/Verarbeitung/LatenzMessung.h"

#include <charconv>
#include <cmath>
#include <map>

namespace {

// Escapes as the usual JSON writers of the platform do, solidus included.
QString jsonText(const QString& text) {
    QString aus;
    aus.reserve(text.size() + 2);
    aus += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            aus += QLatin1String("\\\"");
            break;
        case '\\':
            aus += QLatin1String("\\\\");
            break;
        case '/':
            aus += QLatin1String("\\/");
            break;
        case '\b':
            aus += QLatin1String("\\b");
            break;
        case '\f':
            aus += QLatin1String("\\f");
            break;
        case '\n':
            aus += QLatin1String("\\n");
            break;
        case '\r':
            aus += QLatin1String("\\r");
            break;
        case '\t':
            aus += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                aus += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                aus += c;
        }
    }
    aus += QLatin1Char('"');
    return aus;
}

// Rounded to tenths, halves away from zero, in the shortest form that reads back exactly.
QString jsonZahl(double ms) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(ms)) return QStringLiteral("null");
    // 12.34 becomes 123.4, then 123, then 12.3; 0.25 becomes 2.5, then 3, then 0.3.
    double gerundet = std::round(ms * 10.0) / 10.0;
    // Negative zero compares equal to 0.0, so the assignment drops its sign: -0.04 rounds to -0.0
    // and is written as 0.
    if (gerundet == 0.0) gerundet = 0.0; // no "-0"
    char puffer[512];
    const auto [ende, fehler] =
        std::to_chars(puffer, puffer + sizeof puffer, gerundet, std::chars_format::fixed);
    if (fehler != std::errc()) return QStringLiteral("null");
    // std::to_chars writes no terminating null, so the length has to be passed.
    return QString::fromLatin1(puffer, ende - puffer);
}

} // namespace

LatenzMessung::LatenzMessung(QString lauf)
    : t0_(std::chrono::steady_clock::now())
    , lauf_(std::move(lauf)) {}

void LatenzMessung::setze(const QString& name, double ms) {
    stempelListe_.append({name, ms});
}

void LatenzMessung::stempel(const QString& name) {
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0_)
            .count();
    // Dividing as a double keeps the fraction: 1'234'567 ns is stored as 1.234567 ms, and rounding
    // waits until jsonl().
    setze(name, double(ns) / 1'000'000.0);
}

QString LatenzMessung::jsonl() const {
    return jsonl(QDateTime::currentDateTimeUtc());
}

QString LatenzMessung::jsonl(const QDateTime& zeit) const {
    // Keys in code-point order.
    std::map<std::u32string, std::pair<QString, QString>> mitglieder;
    const auto setze = [&](const QString& name, const QString& wert) {
        // Comparing QStrings would order UTF-16 units, which puts characters beyond U+FFFF before
        // U+E000; UTF-32 gives true code-point order.
        const auto ucs = name.toStdU32String();
        mitglieder[ucs] = {name, wert};
    };
    setze(QStringLiteral("lauf"), jsonText(lauf_));
    setze(QStringLiteral("zeit"), jsonText(zeit.toUTC().toString(Qt::ISODate)));
    // The suffix also keeps a stamp from overwriting "lauf" or "zeit", since neither ends in
    // "_ms".
    for (const auto& [name, ms] : stempelListe_)
        setze(name + QStringLiteral("_ms"), jsonZahl(ms));

    QString zeile = QStringLiteral("{");
    bool erstes = true;
    // A run "a" with the stamp "asr" at 12.34 gives "asr_ms":12.3 first, then "lauf":"a", then
    // "zeit".
    for (const auto& [schluessel, mitglied] : mitglieder) {
        if (!erstes) zeile += QLatin1Char(',');
        erstes = false;
        zeile += jsonText(mitglied.first) + QLatin1Char(':') + mitglied.second;
    }
    zeile += QLatin1Char('}');
    return zeile;
}
