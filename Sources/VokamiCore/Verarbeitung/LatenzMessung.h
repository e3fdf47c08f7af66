#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>

// The named durations of one cleaned-up dictation, rendered as one line of the latency log.
// Belongs to the one task that made it.
class LatenzMessung {
public:
    explicit LatenzMessung(QString lauf);

    void setze(const QString& name, double ms);
    // Milliseconds since the record was made (monotonic clock).
    void stempel(const QString& name);

    // One compact JSON object with sorted keys: "lauf", "zeit" (UTC, ISO 8601) and
    // "<name>_ms" per stamp (a later stamp of the same name wins), values rounded to 0.1;
    // every "/" is written as "\/". No line feed.
    QString jsonl() const;
    QString jsonl(const QDateTime& zeit) const;

    const QString& lauf() const { return lauf_; }

private:
    std::chrono::steady_clock::time_point t0_;
    QString lauf_;
    QList<QPair<QString, double>> stempelListe_;
};
