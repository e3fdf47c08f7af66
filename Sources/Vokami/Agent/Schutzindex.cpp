/*
 * Tells whether an inode is among the entries of the protected places or hooks, whatever name it
 * was reached by. A place becomes a root in wurzeln_; erfasse walks it into a private result, nimm
 * merges that into the shared tables, and suche looks an identity up there and checks the hit on
 * disk. With the thread, laufe does the walks, and inotify events bring later additions through
 * verarbeite to neuerEintrag; without it, suche walks in the caller. mutex_ guards the shared
 * tables, and a root's run number tells current records from outdated ones.
 */
#include "Vokami/Agent/Schutzindex.h"

#include "Plattform/Unix/Deskriptor.h"
#include "Plattform/Unix/Kernpfad.h"

#include "Vokami/Agent/Dateipfade.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Additions alone are watched. Removals go unreported, which is why suche has liegtNochDa confirm
// a hit before it counts.
constexpr uint32_t wachMaske = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;
// Events of watches a walk in progress has not handed over yet; beyond this they count as
// lost, as when the kernel's queue overflows.
constexpr qsizetype nachholGrenze = 4 * 1024 * 1024;

// Follows links, as erfasse does when it opens a place, so both yield the same identity. Missing
// and not a folder both give nothing.
std::optional<Kennung> ordnerKennung(const QString& pfad) {
    struct stat st {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return Kennung::von(st);
}

} // namespace

// The result of one walk, built without touching the shared tables. wachen runs parallel to
// ordner, with -1 where nothing is watched, and the folder index in a Fund counts from the start
// of this list until it is merged.
struct Schutzindex::Erfassung {
    int wurzel = 0;
    quint64 lauf = 0;
    std::optional<Kennung> kennung;
    QList<Ordner> ordner;
    QList<int> wachen;
    QList<std::pair<Kennung, Fund>> eintraege;
    bool ganz = true;
};

Schutzindex::Schutzindex(Betrieb betrieb)
    : Schutzindex(betrieb, Grenzen{}) {}

Schutzindex::Schutzindex(Betrieb betrieb, Grenzen grenzen)
    : betrieb_(betrieb)
    , grenzen_(grenzen) {
    if (betrieb_ == Betrieb::einmalig) return;
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wecker_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Without either, every question walks the places afresh.
    if (inotify_ < 0 || wecker_ < 0) return;
    // The places as they are now, walked at once: ready by the first question.
    for (const Ort& o : orte())
        zuletzt_ << wurzelFuer(o);
    // Started last: zuletzt_ and wurzeln_ are filled without the lock, which holds as long as no
    // second thread exists.
    faden_ = std::jthread([this](std::stop_token stop) { laufe(stop); });
}

Schutzindex::~Schutzindex() {
    if (faden_.joinable()) {
        // The stop request comes before the wake-up, since laufe sleeps in poll without a timeout
        // and tests the request after waking. The join precedes the closing because the thread
        // uses both descriptors.
        faden_.request_stop();
        const uint64_t eins = 1;
        [[maybe_unused]] const ssize_t n = ::write(wecker_, &eins, sizeof eins);
        faden_.join();
    }
    for (const int fd : {inotify_, wecker_})
        if (fd >= 0) ::close(fd);
}

// Splits a pattern with a trailing star: "/home/a/.x*" gives the folder "/home/a", the prefix ".x"
// and the place "/home/a/.x". Without a star the whole path is the folder and there is no prefix.
Schutzindex::Ort Schutzindex::ort(const QString& pfad, bool schutz) {
    const qsizetype schnitt = pfad.lastIndexOf(u'/');
    if (!pfad.endsWith(u'*')) return Ort{pfad, std::nullopt, pfad, schutz};
    // For "/x*" the last slash is at 0; the minimum of 1 keeps "/" as the folder instead of an
    // empty path.
    return Ort{pfad.left(std::max<qsizetype>(schnitt, 1)), pfad.mid(schnitt + 1).chopped(1),
               pfad.chopped(1), schutz};
}

QList<Schutzindex::Ort> Schutzindex::orte() {
    QList<Ort> alle;
    for (const bool schutz : {true, false})
        for (const QString& p : schutz ? Dateipfade::schutzOrte() : Dateipfade::hakenOrte())
            alle << ort(p, schutz);
    return alle;
}

int Schutzindex::wurzelFuer(const Ort& o) {
    const QString schluessel = o.ordner + u'\n' + o.anfang.value_or(QStringLiteral("\n")) + u'\n' +
                               o.ort + (o.schutz ? u's' : u'h');
    if (const auto it = wurzelNamen_.constFind(schluessel); it != wurzelNamen_.cend()) return *it;
    wurzeln_.append(Wurzel{o, std::nullopt, Zustand::ausstehend, 1});
    wurzelNamen_.insert(schluessel, int(wurzeln_.size() - 1));
    return int(wurzeln_.size() - 1);
}

// Expects mutex_ to be held. Decides which roots need a walk, then wakes the thread or walks them
// right here.
void Schutzindex::pruefeWurzeln(const QList<int>& wurzeln) {
    // Set when the index should be kept current but has no thread: nothing reports changes then,
    // so finished walks are not reused.
    const bool frisch = betrieb_ == Betrieb::laufend && !faden_.joinable();
    bool faellig = false;
    for (const int i : wurzeln) {
        Wurzel& w = wurzeln_[i];
        // A place that appeared, went or was replaced is walked again; its old entries
        // belong to the old walk.
        const bool fertig = w.zustand == Zustand::bereit || w.zustand == Zustand::offen;
        if (fertig && (frisch || ordnerKennung(w.ort.ordner) != w.kennung)) {
            // Raising the run number makes suche skip the old entries at once, and nimm drop a
            // walk that began before.
            ++w.lauf;
            w.zustand = Zustand::ausstehend;
        }
        faellig = faellig || w.zustand == Zustand::ausstehend;
    }
    if (!faellig) return;
    if (faden_.joinable()) {
        const uint64_t eins = 1;
        [[maybe_unused]] const ssize_t n = ::write(wecker_, &eins, sizeof eins);
        return;
    }
    // Without a thread the walk runs in the caller and under its lock. It gets -1 for inotify, so
    // no watches are set.
    for (const int i : wurzeln)
        if (wurzeln_[i].zustand == Zustand::ausstehend)
            nimm(erfasse(i, wurzeln_[i].ort, wurzeln_[i].lauf, -1));
}

// Waiting covers both a walk not begun and one under way. An empty list is not waiting.
bool Schutzindex::wartend(const QList<int>& wurzeln) const {
    return std::any_of(wurzeln.cbegin(), wurzeln.cend(), [&](int i) {
        return wurzeln_[i].zustand == Zustand::ausstehend || wurzeln_[i].zustand == Zustand::laeuft;
    });
}

// A hit counts even while walks are unfinished; their gaps matter only when nothing was found.
Schutzindex::Urteil Schutzindex::suche(const Kennung& k, bool haken, const QList<Ort>& orte) {
    std::unique_lock sperre(mutex_);
    // Events already queued are taken in first, so a link made just before the question is known
    // to it.
    leere();
    QList<int> alle;
    QList<int> gefragt;
    for (const Ort& o : orte) {
        alle << wurzelFuer(o);
        // Hook places are registered and walked in any case, but waited for and searched only when
        // the caller asks for hooks.
        if (o.schutz || haken) gefragt << alle.last();
    }
    zuletzt_ = alle;
    pruefeWurzeln(alle);
    // The wait releases mutex_, without which the thread could not deliver its walks. Events that
    // arrived meanwhile are read before the lookup; after a timeout the search goes on with what
    // is there.
    if (fertig_.wait_for(sperre, grenzen_.warten, [&] { return !wartend(gefragt); })) leere();
    // A protected place before a hook, and of two that hold it the one further down.
    std::optional<std::pair<bool, QString>> bester;
    for (auto it = eintraege_.find(k); it != eintraege_.end() && it.key() == k;) {
        const Ordner& o = ordner_[it->ordner];
        // Skipped, not erased: the entry may belong to a place that another question asks about.
        if (!gefragt.contains(o.wurzel) || o.lauf != wurzeln_[o.wurzel].lauf) {
            ++it;
            continue;
        }
        if (!liegtNochDa(*it, k)) {
            it = eintraege_.erase(it);
            continue;
        }
        const bool schutz = wurzeln_[o.wurzel].ort.schutz;
        // Depth is counted in slashes: "/home/a/.x" with 3 wins over "/home/a" with 2, but a
        // protected place with 2 still wins over a hook with 3.
        if (!bester || (schutz && !bester->first) ||
            (schutz == bester->first && it->ort.count(u'/') > bester->second.count(u'/')))
            bester = std::pair{schutz, it->ort};
        ++it;
    }
    if (bester) return {Urteil::Art::gefunden, bester->second};
    // No hit proves nothing while a place was walked in part or is still being walked. The first
    // kind names the place, the second leaves it empty.
    for (const int i : gefragt) {
        if (wurzeln_[i].zustand == Zustand::offen)
            return {Urteil::Art::ungewiss, wurzeln_[i].ort.ort};
        if (wartend({i})) return {Urteil::Art::ungewiss, {}};
    }
    return {};
}

// Waits for the places of the last question, or for those the constructor listed if none was
// asked. False means the time ran out.
bool Schutzindex::warteBereit(std::chrono::milliseconds frist) {
    std::unique_lock sperre(mutex_);
    return fertig_.wait_for(sperre, frist, [&] { return !wartend(zuletzt_); });
}

// Confirms that the folder recorded for a hit still holds an entry with this identity, under
// whatever name.
bool Schutzindex::liegtNochDa(const Fund& f, const Kennung& k) const {
    const Ordner& o = ordner_[f.ordner];
    // A place may be a link; the folder's identity says it is still the one walked.
    const int fd =
        ::open(QFile::encodeName(o.pfad).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // fdopendir takes the descriptor over when it succeeds, so it is closed by hand only on
    // failure.
    DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!d) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    bool da = false;
    if (Kennung::von(::dirfd(d)) == o.kennung) {
        // By the inode readdir names first; where a file system names it otherwise
        // (overlays, mount points), by every entry's status.
        for (const bool jeder : {false, true}) {
            ::rewinddir(d);
            while (const dirent* e = da ? nullptr : ::readdir(d)) {
                if (!jeder && e->d_ino != k.knoten) continue;
                struct stat st {};
                // The full identity decides, as an inode number alone can recur on another device.
                // Links are not followed, just as in the walk.
                da = ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                     Kennung::von(st) == k;
            }
            if (da) break;
        }
    }
    ::closedir(d);
    return da;
}

// Changes no shared state, so laufe can call it without the lock. Whatever is left out clears
// `ganz`, and the root then ends up `offen`.
Schutzindex::Erfassung Schutzindex::erfasse(int wurzel, const Ort& o, quint64 lauf, int inotifyFd,
                                            std::stop_token stop) const {
    Erfassung e;
    e.wurzel = wurzel;
    e.lauf = lauf;
    // The place itself may be a link; what lies in it is never followed.
    const int fd =
        ::open(QFile::encodeName(o.ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Such a place counts as walked whole, with no identity. When a folder appears there,
    // pruefeWurzeln sees the difference and has it walked.
    if (fd < 0) {
        // A missing place holds nothing; a place that is a file is known by what it is.
        e.ganz = errno == ENOENT || errno == ENOTDIR;
        return e;
    }
    e.kennung = Kennung::von(fd);
    struct Stufe {
        DIR* ordner;
        int index;
    };
    // Open directory streams stand on this stack instead of recursion, so the depth limit also
    // bounds the descriptors held.
    std::vector<Stufe> stapel;
    int gezaehlt = 0;
    // Watched before it is read: whatever is made in it meanwhile is reported.
    const auto betrete = [&](int ordnerFd, const QString& pfad, const QString& ort, bool oben) {
        // Takes ownership of ordnerFd: it ends up in the stack's stream or is closed here.
        DIR* d = ::fdopendir(ordnerFd);
        const std::optional<Kennung> k = Kennung::von(ordnerFd);
        int wache = -1;
        if (inotifyFd >= 0 && d && k) {
            // Going through /proc/self/fd puts the watch on the very folder that was opened, even
            // if its path leads elsewhere by now.
            const QByteArray selbst = "/proc/self/fd/" + QByteArray::number(ordnerFd);
            wache = ::inotify_add_watch(inotifyFd, selbst.constData(), wachMaske);
        }
        // A folder that cannot be watched is not read either: later additions to it would go
        // unnoticed.
        if (!d || !k || (inotifyFd >= 0 && wache < 0)) {
            d ? ::closedir(d) : ::close(ordnerFd);
            e.ganz = false;
            return;
        }
        e.ordner.append(Ordner{pfad, *k, wurzel, lauf, ort, oben});
        e.wachen.append(wache);
        stapel.push_back({d, int(e.ordner.size() - 1)});
    };
    // With a prefix the top folder is not itself the place; it gets no place name and is marked,
    // so that its entries are filtered and named one by one.
    betrete(fd, o.ordner, o.anfang ? QString() : o.ort, o.anfang.has_value());
    // What cannot be read is left out and the walk goes on: the rest is still known.
    bool aus = false;
    while (!stapel.empty()) {
        // Once set, `aus` stays set, and the following rounds only close and pop the streams still
        // open.
        aus = aus || stop.stop_requested() || gezaehlt > grenzen_.eintraege;
        const Stufe s = stapel.back();
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // must be cleared before the call.
        errno = 0;
        const dirent* d = aus ? nullptr : ::readdir(s.ordner);
        if (!d) {
            e.ganz = e.ganz && !aus && errno == 0;
            ::closedir(s.ordner);
            stapel.pop_back();
            continue;
        }
        const QString name = QFile::decodeName(d->d_name);
        if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
        const Ordner& oben = e.ordner[s.index];
        // The prefix applies to the top folder alone; below a matching entry everything belongs to
        // the place.
        if (oben.oben && o.anfang && !name.startsWith(*o.anfang)) continue;
        // `oben` refers into e.ordner, which betrete enlarges; the paths are therefore made as
        // values before that call.
        const QString pfad = Kernpfad::verbinde(oben.pfad, name);
        const QString hier = oben.oben ? pfad : oben.ort;
        struct stat st {};
        // With a limit of 3, the fourth entry is left out and marks the walk incomplete, and the
        // next round ends it.
        if (++gezaehlt > grenzen_.eintraege ||
            ::fstatat(::dirfd(s.ordner), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            e.ganz = false;
            continue;
        }
        // Recorded before any descent, so a folder that cannot be entered is still known by its
        // own identity.
        e.eintraege.append({Kennung::von(st), Fund{s.index, hier}});
        if (!S_ISDIR(st.st_mode)) continue;
        // The entry may have been swapped since its status was read; O_NOFOLLOW keeps a link put
        // there from leading out of the place.
        const int unter =
            ::openat(::dirfd(s.ordner), d->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // With a depth of 2, the place and its direct subfolders are entered, and anything deeper
        // is left out.
        if (unter < 0 || stapel.size() >= grenzen_.tiefe) {
            if (unter >= 0) ::close(unter);
            e.ganz = false;
            continue;
        }
        betrete(unter, pfad, hier, false);
    }
    for (const Stufe& s : stapel)
        ::closedir(s.ordner);
    return e;
}

// Expects mutex_ to be held. Replaces all that is known of a root with the result of its newest
// walk.
void Schutzindex::nimm(Erfassung&& e) {
    Wurzel& w = wurzeln_[e.wurzel];
    // A walk overtaken by a newer one of the same place is dropped.
    if (w.lauf != e.lauf) return;
    const bool ganz = e.ganz;
    w.kennung = e.kennung;
    // Folder numbers are shifted by what is already in ordner_: with 40 there, number 2 of the
    // walk becomes 42. Old folders stay in the list, so existing numbers remain valid.
    const qsizetype basis = ordner_.size();
    ordner_.append(e.ordner);
    // inotify gives one number per inode, so a folder reached through two places shares its watch;
    // the number can stand for several folders.
    for (qsizetype i = 0; i < e.wachen.size(); ++i)
        if (e.wachen[i] >= 0) beobachtet_.insert(e.wachen[i], int(basis + i));
    // The entries and watches of earlier walks of the place go.
    const auto alt = [&](int ordner) {
        return ordner_[ordner].wurzel == e.wurzel && ordner_[ordner].lauf != e.lauf;
    };
    for (auto it = eintraege_.begin(); it != eintraege_.end();)
        it = alt(it->ordner) ? eintraege_.erase(it) : std::next(it);
    for (auto it = beobachtet_.begin(); it != beobachtet_.end();)
        it = alt(*it) ? beobachtet_.erase(it) : std::next(it);
    eintraege_.reserve(eintraege_.size() + e.eintraege.size());
    for (auto& [k, f] : e.eintraege) {
        f.ordner += int(basis);
        eintraege_.insert(k, std::move(f));
    }
    w.zustand = ganz ? Zustand::bereit : Zustand::offen;
    w.umfang = e.eintraege.size();
    w.zuwachs = 0;
    // Events held back during the walk now find their folders. This has to follow the new state
    // and tables, as neuerEintrag ignores a root that is still due.
    const QByteArray nachgeholt = std::exchange(nachzuholen_, {});
    verarbeite(nachgeholt.constData(), nachgeholt.size(), true);
}

// Reads until the non-blocking descriptor has no more to give. Callers hold mutex_.
void Schutzindex::leere() {
    if (inotify_ < 0) return;
    alignas(inotify_event) char puffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(inotify_, puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        verarbeite(puffer, n, false);
    }
}

void Schutzindex::verarbeite(const char* puffer, qsizetype laenge, bool nachgeholt) {
    const bool laufend = std::any_of(wurzeln_.cbegin(), wurzeln_.cend(),
                                     [](const Wurzel& w) { return w.zustand == Zustand::laeuft; });
    for (qsizetype i = 0; i + qsizetype(sizeof(inotify_event)) <= laenge;) {
        inotify_event ereignis{};
        // Copied out because held-back events lie in a byte array at no guaranteed alignment.
        std::memcpy(&ereignis, puffer + i, sizeof ereignis);
        const qsizetype groesse = qsizetype(sizeof(inotify_event)) + ereignis.len;
        const char* name = puffer + i + sizeof(inotify_event);
        i += groesse;
        if (ereignis.mask & IN_Q_OVERFLOW) {
            // Something may have been made unseen: every place is walked again.
            for (Wurzel& w : wurzeln_)
                if (w.zustand != Zustand::ausstehend) {
                    // A walk under way is outdated too: its number no longer matches, so nimm
                    // drops it.
                    ++w.lauf;
                    w.zustand = Zustand::ausstehend;
                }
            const uint64_t eins = 1;
            [[maybe_unused]] const ssize_t n = ::write(wecker_, &eins, sizeof eins);
            continue;
        }
        // The kernel has ended this watch, for instance because the folder was deleted; its number
        // leads nowhere now.
        if (ereignis.mask & IN_IGNORED) {
            beobachtet_.remove(ereignis.wd);
            continue;
        }
        if (!(ereignis.mask & (IN_CREATE | IN_MOVED_TO)) || ereignis.len == 0) continue;
        const QList<int> ordner = beobachtet_.values(ereignis.wd);
        if (ordner.isEmpty()) {
            // A folder a walk in progress watches but has not handed over yet.
            if (laufend && !nachgeholt) {
                nachzuholen_.append(puffer + i - groesse, groesse);
                if (nachzuholen_.size() > nachholGrenze) {
                    nachzuholen_.clear();
                    // A made-up overflow event takes the same path as a real one, so the loss
                    // leads to new walks.
                    inotify_event ueberlauf{};
                    ueberlauf.wd = -1;
                    ueberlauf.mask = IN_Q_OVERFLOW;
                    verarbeite(reinterpret_cast<const char*>(&ueberlauf), sizeof ueberlauf, true);
                }
            }
            continue;
        }
        // The kernel pads names with zero bytes; the byte array ends at the first of them.
        const QString n = QFile::decodeName(QByteArray(name));
        for (const int o : ordner)
            neuerEintrag(o, n);
    }
}

// Adds one reported entry, and for a folder all that lies beneath it. Runs under mutex_, the walk
// included.
void Schutzindex::neuerEintrag(int ordner, const QString& name) {
    // A copy, since ordner_ grows further down and could move its elements.
    const Ordner o = ordner_[ordner];
    const Wurzel& w = wurzeln_[o.wurzel];
    if (o.lauf != w.lauf || w.zustand == Zustand::ausstehend) return;
    if (o.oben && w.ort.anfang && !name.startsWith(*w.ort.anfang)) return;
    Deskriptor d(::open(QFile::encodeName(o.pfad).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // Moved meanwhile: where it went, if into a place, is reported there.
    if (Kennung::von(d.fd()) != o.kennung) return;
    struct stat st {};
    const QByteArray n = QFile::encodeName(name);
    // Already gone again, so there is nothing to record.
    if (::fstatat(d.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    const QString pfad = Kernpfad::verbinde(o.pfad, name);
    const QString hier = o.oben ? pfad : o.ort;
    const Kennung k = Kennung::von(st);
    // The watch is set before the folder is read, so an entry may come from both the walk and an
    // event. It is stored once per folder; a hard link in another folder keeps its own record.
    bool bekannt = false;
    for (auto it = eintraege_.constFind(k); it != eintraege_.cend() && it.key() == k; ++it)
        bekannt = bekannt || it->ordner == ordner;
    if (!bekannt) eintraege_.insert(k, Fund{ordner, hier});
    // Entries that went are not followed: a place whose files come and go (a cache) is
    // walked afresh once it has taken in as many as it held.
    if (++wurzeln_[o.wurzel].zuwachs > std::max<qsizetype>(50'000, w.umfang)) {
        ++wurzeln_[o.wurzel].lauf;
        wurzeln_[o.wurzel].zustand = Zustand::ausstehend;
        const uint64_t eins = 1;
        [[maybe_unused]] const ssize_t n = ::write(wecker_, &eins, sizeof eins);
        return;
    }
    if (!S_ISDIR(st.st_mode)) return;
    // A folder made or moved in: all of it, watched as well.
    Erfassung e = erfasse(o.wurzel, Ort{pfad, std::nullopt, hier, w.ort.schutz}, o.lauf, inotify_);
    // One incomplete subfolder leaves the whole place undecided until its next full walk.
    if (!e.ganz) wurzeln_[o.wurzel].zustand = Zustand::offen;
    const qsizetype basis = ordner_.size();
    ordner_.append(e.ordner);
    for (qsizetype i = 0; i < e.wachen.size(); ++i)
        if (e.wachen[i] >= 0) beobachtet_.insert(e.wachen[i], int(basis + i));
    for (auto& [kennung, f] : e.eintraege) {
        f.ordner += int(basis);
        eintraege_.insert(kennung, std::move(f));
    }
}

// The thread's loop: claim what is due under the lock, walk without it, hand over, and sleep once
// nothing is due.
void Schutzindex::laufe(std::stop_token stop) {
    while (!stop.stop_requested()) {
        QList<std::pair<int, Wurzel>> faellig;
        {
            std::lock_guard sperre(mutex_);
            for (qsizetype i = 0; i < wurzeln_.size(); ++i)
                if (wurzeln_[i].zustand == Zustand::ausstehend) {
                    // Claimed before the lock is released: waiting questions still see it as
                    // unfinished, and verarbeite holds back events of watches it does not know
                    // yet.
                    wurzeln_[i].zustand = Zustand::laeuft;
                    faellig.append({int(i), wurzeln_[i]});
                }
        }
        for (const auto& [i, w] : faellig) {
            Erfassung e = erfasse(i, w.ort, w.lauf, inotify_, stop);
            std::lock_guard sperre(mutex_);
            nimm(std::move(e));
        }
        fertig_.notify_all();
        // More may have fallen due during the walks, so the roots are checked again before
        // sleeping.
        if (!faellig.isEmpty()) continue;
        // A wake-up written between that check and poll is not lost, because the eventfd stays
        // readable until it is read.
        pollfd fds[] = {{inotify_, POLLIN, 0}, {wecker_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN) {
            // Reading resets the counter; otherwise poll would return at once each time.
            uint64_t zahl = 0;
            [[maybe_unused]] const ssize_t n = ::read(wecker_, &zahl, sizeof zahl);
        }
        if (fds[0].revents & POLLIN) {
            std::lock_guard sperre(mutex_);
            // Draining between questions too keeps the kernel's queue short and gets new folders
            // watched early.
            leere();
        }
        fertig_.notify_all();
    }
}
