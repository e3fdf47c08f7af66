#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// Word diff of a raw transcript against its cleaned-up result: runs of words marked
// unchanged, removed or inserted. Pure, stateless, any thread.
namespace WortDiff {

enum class Art { gleich, entfernt, eingefuegt };

struct Segment {
    QString text; // the run's words joined by single spaces
    Art art = Art::gleich;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// The table of the comparison holds one cell per pair of words. Above this many pairs the
// comparison is refused (vergleiche gives an empty list) instead of allocating hundreds of
// megabytes on the main thread; 2000 × 2000 words still compare.
inline constexpr std::int64_t zellenGrenze = 4'000'000;

// Words of a text: split at every white-space or line-break character, runs count as one.
QStringList woerter(const QString& text);

// Longest-common-subsequence diff, removals before insertions inside a change. Empty when
// both texts have no words, or when the word pairs exceed zellenGrenze.
QList<Segment> vergleiche(const QString& roh, const QString& ergebnis);

// Whether vergleiche would refuse these texts as too large.
bool zuGross(const QString& roh, const QString& ergebnis);

bool hatAenderungen(const QList<Segment>& segmente);

// Same words in the same order, whatever white space stands between them.
bool istPraktischGleich(const QString& a, const QString& b);

// Long unchanged runs shortened to kontext words on each side of "…".
QList<Segment> kompakt(const QList<Segment>& segmente, int kontext);

} // namespace WortDiff
