#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

// The one thread that puts the settings suites on disk, so no caller waits on the disk.
// A change hands over a function that makes the file's complete new content from a
// snapshot; the thread writes the files in the order handed over (SichereDatei::ersetze:
// atomic replace, fsync) and, when several contents of one file queue up, writes only the
// newest. A failed write leaves the old file whole and the change in the caller's memory;
// the reason is logged once, kept per file and reported until a later write succeeds. The
// failed content is tried again on its own, backing off (1 s, 2 s, … 30 s), until it is
// written or a newer content of the file takes its place. At the end (schliesseAb(), or the
// process's writer going) everything pending is tried once more, and what still fails is
// logged as lost. Only a huge content (over `grossAb`, a file no setting makes by itself)
// is not waited for without end: the end stops its write at once when a newer content of
// the file is queued (which holds all it did), else after `grossAmEnde`, and the old file
// stays as it was. Thread-safe; the process's writer is made on first use.
class SpeicherSchreiber : public QObject {
    Q_OBJECT
public:
    using Inhalt = std::function<QByteArray()>;
    struct Abstaende {
        std::chrono::milliseconds erster{1000};
        std::chrono::milliseconds hoechster{30000};
        std::chrono::milliseconds grossAmEnde{3000};
    };
    static constexpr qsizetype grossAb = qsizetype(32) << 20;

    SpeicherSchreiber();
    // Tests: other waits between tries.
    explicit SpeicherSchreiber(Abstaende abstaende);
    ~SpeicherSchreiber() override;
    SpeicherSchreiber(const SpeicherSchreiber&) = delete;
    SpeicherSchreiber& operator=(const SpeicherSchreiber&) = delete;

    static SpeicherSchreiber& instanz();

    // Queues the file's new content; returns at once. `inhalt` runs on the writer thread.
    void reiche(const QString& pfad, Inhalt inhalt);
    // Blocks until everything handed over so far is written or failed (quit, tests,
    // reopening a file). False when `ms` passed first; -1 waits as long as it takes.
    bool warte(int ms = -1);
    // The same for one file only.
    bool warteAuf(const QString& pfad, int ms = -1);
    // At quit: writes what is queued and what waits for another try, now; a file that still
    // fails is logged with what it loses. False when `ms` passed first.
    bool schliesseAb(int ms = -1);
    // Why the newest write of the file failed; nullopt after a successful one.
    std::optional<QString> fehler(const QString& pfad) const;

signals:
    // A file's write failed after succeeding, succeeded after failing, or failed for a new
    // reason. Emitted on the writer thread: connect with the default (queued) connection.
    void fehlerGeaendert(const QString& pfad);

private:
    struct Nachholen {
        Inhalt inhalt;
        std::chrono::steady_clock::time_point wann;
    };

    void laufe();
    void holeNach(std::chrono::steady_clock::time_point jetzt);
    std::chrono::milliseconds abstand(int fehlversuche) const;

    mutable std::mutex sperre_;
    std::condition_variable arbeit_;
    std::condition_variable leer_;
    std::deque<QString> reihe_;              // files in the order their content was handed over
    std::map<QString, Inhalt> wartend_;      // the newest content per queued file
    std::map<QString, QString> fehler_;      // files whose newest write failed
    std::map<QString, int> fehlversuche_;    // failed writes since the last success
    std::map<QString, Nachholen> nachholen_; // failed contents waiting for another try
    QString schreibt_;                       // the file being written; empty between writes
    bool schreibtGross_ = false;             // and its content is huge
    std::atomic<bool> abbruch_{false};       // stops that huge write
    Abstaende abstaende_;
    bool abschluss_ = false;       // quitting: no more waiting between tries
    bool grossAufgegeben_ = false; // quitting, and huge writes waited for long enough
    bool ende_ = false;
    std::thread faden_;
};
