#pragma once

#include <QDateTime>
#include <QString>

#include <mutex>

// The one append-only log file. Each line: "YYYY-MM-DD HH:MM:SS +0000 message\n".
// Lines from several threads never interleave: one O_APPEND write per line. One entry is
// one line: control characters in a message (often a peer's text) are written escaped.
class DateiLog {
public:
    // Default: $XDG_STATE_HOME/vokami/vokami.log.
    DateiLog();
    explicit DateiLog(QString pfad);

    void schreibe(const QString& text);
    const QString& pfad() const { return pfad_; }

    // The date as the line prefix gives it (UTC).
    static QString datumText(const QDateTime& zeit);
    // The message as one line: "\n", "\r", "\t" as such, other control characters
    // (line and paragraph separators included) as "\xNN" or "\uNNNN".
    static QString einzeilig(const QString& text);

private:
    QString pfad_;
    std::mutex sperre_;
};

// The global log of the run, created on first use.
DateiLog& log();
