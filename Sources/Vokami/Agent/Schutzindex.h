#pragma once

#include "Plattform/Unix/Kennung.h"

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// What every entry in the protected places and the hooks is (device + inode), so that the
// path gate can tell at once whether a file with other names is one of theirs. Running, it
// walks the places once on a thread of its own and keeps the index current by inotify on
// every folder in them: whatever the kernel queued before a question is taken in before it
// is answered, so a file linked or moved into a place just now is found. A place that
// appears or is replaced is walked again; an entry found is checked to be there still
// (removals are not followed, so a reused inode is never taken for a protected file). A
// place that cannot be walked whole, or one still being walked after the wait, leaves a
// file undecided. Without running (one gate alone) the places are walked on the first
// question, in the asking thread. Thread-safe; owned by whoever hands out the file tools.
class Schutzindex {
public:
    // A protected place or hook as the gate's lists name it.
    struct Ort {
        QString ordner;                // the folder walked
        std::optional<QString> anfang; // only the names there that begin so, each a place
        QString ort;                   // how a refusal names it
        bool schutz = true;            // else a hook
    };
    struct Urteil {
        enum class Art { frei, gefunden, ungewiss };
        Art art = Art::frei;
        QString ort; // gefunden: the place; ungewiss: why it cannot be told
    };
    struct Grenzen {
        int eintraege = 2'000'000; // beyond this many entries a place is not walked whole
        std::size_t tiefe = 128;   // nor below folders this deep
        std::chrono::milliseconds warten{5000}; // for a walk in progress, per question
    };
    enum class Betrieb { laufend, einmalig };

    explicit Schutzindex(Betrieb betrieb = Betrieb::laufend);
    Schutzindex(Betrieb betrieb, Grenzen grenzen);
    ~Schutzindex();
    Schutzindex(const Schutzindex&) = delete;
    Schutzindex& operator=(const Schutzindex&) = delete;

    // A place as the lists name it ("…*": every name in its folder that begins so).
    static Ort ort(const QString& pfad, bool schutz);
    // The protected places and hooks as they are named now.
    static QList<Ort> orte();

    // Whether the entry `k` lies in one of `orte` (hooks too when `haken`), under any name.
    Urteil suche(const Kennung& k, bool haken, const QList<Ort>& orte);
    // Waits until the places of the last question are walked; false at the deadline.
    bool warteBereit(std::chrono::milliseconds frist);

private:
    enum class Zustand { ausstehend, laeuft, bereit, offen };
    struct Wurzel {
        Ort ort;
        std::optional<Kennung> kennung; // of the folder when it was walked; none: no folder
        Zustand zustand = Zustand::ausstehend;
        quint64 lauf = 0;      // which walk the folders and entries belong to
        qsizetype umfang = 0;  // entries the walk found
        qsizetype zuwachs = 0; // entries taken in since (removals are not followed)
    };
    struct Ordner {
        QString pfad;
        Kennung kennung;
        int wurzel = 0;
        quint64 lauf = 0;
        QString ort;       // the place its entries lie in; empty: each entry its own
        bool oben = false; // the place's own folder (where `anfang` applies)
    };
    struct Fund {
        int ordner = 0;
        QString ort;
    };
    struct Erfassung;

    int wurzelFuer(const Ort& o);
    void pruefeWurzeln(const QList<int>& wurzeln);
    bool wartend(const QList<int>& wurzeln) const;
    void nimm(Erfassung&& e);
    void leere();
    void verarbeite(const char* puffer, qsizetype laenge, bool nachgeholt);
    void neuerEintrag(int ordner, const QString& name);
    bool liegtNochDa(const Fund& f, const Kennung& k) const;
    Erfassung erfasse(int wurzel, const Ort& o, quint64 lauf, int inotifyFd,
                      std::stop_token stop = {}) const;
    void laufe(std::stop_token stop);

    const Betrieb betrieb_;
    const Grenzen grenzen_;
    int inotify_ = -1;
    int wecker_ = -1; // eventfd: a walk is due, or stop
    mutable std::mutex mutex_;
    std::condition_variable_any fertig_;
    QList<Wurzel> wurzeln_;
    QHash<QString, int> wurzelNamen_;
    QList<Ordner> ordner_;
    QMultiHash<int, int> beobachtet_; // watch -> folders
    QMultiHash<Kennung, Fund> eintraege_;
    QByteArray nachzuholen_; // events of watches not yet known (a walk in progress)
    QList<int> zuletzt_;     // the places of the last question
    std::jthread faden_;
};
