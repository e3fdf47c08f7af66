#pragma once

#include <QDateTime>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// The one append-only log file. Each line: "YYYY-MM-DD HH:MM:SS +0000 message\n", dated
// when it is handed over. No caller waits on the disk: lines go to one writer thread that
// appends them in the order handed over, what queued up in one O_APPEND write, so lines
// from several threads never interleave. One entry is one line: control characters in a
// message (often a peer's text) are written escaped. A line that does not fit (a full
// disk) is taken back whole, reported once on stderr, and the next line that fits is
// preceded by how many were lost and why. Past `grenze` bytes of queued text (a disk that
// stalls) lines are dropped and counted the same way rather than held without bound.
class DateiLog {
public:
    static constexpr qsizetype standardGrenze = 4 * 1024 * 1024;

    // Default: $XDG_STATE_HOME/vokami/vokami.log.
    DateiLog();
    explicit DateiLog(QString pfad, qsizetype grenze = standardGrenze);
    // Writes what is still queued, then stops the writer.
    ~DateiLog();
    DateiLog(const DateiLog&) = delete;
    DateiLog& operator=(const DateiLog&) = delete;

    // Hands the line over; returns at once. False only when the queue was full and the
    // line was dropped; whether it reaches the disk shows later (verloreneZeilen, the log).
    bool schreibe(const QString& text);
    // Blocks until everything handed over so far is written or counted as lost (the end of
    // the program, tests that read the file). False when `ms` passed first; -1 waits as
    // long as it takes.
    bool warte(int ms = -1);
    // Lines lost since the last one that was written (dropped ones included).
    qint64 verloreneZeilen() const;
    const QString& pfad() const { return pfad_; }

    // The date as the line prefix gives it (UTC).
    static QString datumText(const QDateTime& zeit);
    // The message as one line: "\n", "\r", "\t" as such, other control characters
    // (line and paragraph separators included) as "\xNN" or "\uNNNN".
    static QString einzeilig(const QString& text);

private:
    void laufe();
    // Writer thread only: appends `zeilen` (whole lines), after the report of earlier losses.
    void haengeAn(const QByteArray& zeilen);
    void zaehleVerlust(qint64 zeilen, const QString& grund);

    QString pfad_;
    qsizetype grenze_;
    mutable std::mutex sperre_;
    std::condition_variable arbeit_;
    std::condition_variable leer_;
    QByteArray wartend_;         // formatted lines in the order handed over
    qsizetype verworfenAb_ = -1; // where in wartend_ the dropped lines belong
    qint64 verworfen_ = 0;       // lines dropped since the writer last took the queue
    bool schreibt_ = false;      // the writer holds lines it took from the queue
    bool ende_ = false;
    std::atomic<qint64> verloren_ = 0; // written by the writer thread only
    QString verlustGrund_;             // writer thread only
    std::thread faden_;
};

// The global log of the run, created on first use.
DateiLog& log();
