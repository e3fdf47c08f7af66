#pragma once

#include <QDateTime>
#include <QString>

#include <mutex>

// The one append-only log file. Each line: "YYYY-MM-DD HH:MM:SS +0000 message\n".
// Lines from several threads never interleave: one O_APPEND write per line. One entry is
// one line: control characters in a message (often a peer's text) are written escaped.
// A line that does not fit (a full disk) is taken back whole, reported once on stderr,
// and the next line that fits is preceded by how many were lost and why.
class DateiLog {
public:
    // Default: $XDG_STATE_HOME/vokami/vokami.log.
    DateiLog();
    explicit DateiLog(QString pfad);

    // False when the line could not be written.
    bool schreibe(const QString& text);
    // Lines lost since the last one that was written.
    qint64 verloreneZeilen() const;
    const QString& pfad() const { return pfad_; }

    // The date as the line prefix gives it (UTC).
    static QString datumText(const QDateTime& zeit);
    // The message as one line: "\n", "\r", "\t" as such, other control characters
    // (line and paragraph separators included) as "\xNN" or "\uNNNN".
    static QString einzeilig(const QString& text);

private:
    QString pfad_;
    mutable std::mutex sperre_;
    qint64 verloren_ = 0;
    QString verlustGrund_;
};

// The global log of the run, created on first use.
DateiLog& log();
