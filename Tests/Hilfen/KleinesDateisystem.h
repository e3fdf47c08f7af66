#pragma once

#include <QString>

// A tmpfs of a few KiB mounted over a folder (made if missing), for what a full disk does
// to the files in it: fuelle() takes the last free byte, leere() gives the space back.
// Mounting needs the right to (root); laeuft() says whether it worked. The destructor
// unmounts (lazily, so a file still open cannot keep it).
class KleinesDateisystem {
public:
    explicit KleinesDateisystem(QString ordner, int kib = 64);
    ~KleinesDateisystem();
    KleinesDateisystem(const KleinesDateisystem&) = delete;
    KleinesDateisystem& operator=(const KleinesDateisystem&) = delete;

    bool laeuft() const { return gemountet_; }
    // Why it does not run.
    const QString& fehler() const { return fehler_; }
    // Writes a filler file until the file system refuses a single byte; true when full.
    bool fuelle();
    // Removes the filler.
    void leere();
    qint64 frei() const; // bytes still free

private:
    QString ordner_;
    QString fueller_;
    QString fehler_;
    bool gemountet_ = false;
};
