/*
 * Walks a path one component at a time, holding the current folder open and opening the next name
 * relative to it, so each step starts from a folder really reached and not from text. gehe() does
 * the walk for eintrag(), ziel() and text(); it keeps a queue of components still to go, into
 * which a followed link's target is put. A finished walk ends in ort(), or in alsEintrag() when it
 * stopped in a folder without a last name, and both take the path text from pfadVon(). A failed
 * walk carries an errno, and after a component that could not be opened also the folder reached
 * and the names left, from which text() builds its answer.
 */
#include "Plattform/Unix/Kernpfad.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Kernpfad {
namespace {

using Ordner = std::shared_ptr<Deskriptor>;

// How far a lookup came: the result, or on a missing folder the last folder reached and
// the components left.
struct Gang {
    Kernort ort;
    // Set only when a component could not be opened; null after other failures and after success,
    // which text() relies on to tell whether there is a folder to build on.
    Ordner stand;
    QStringList rest;
};

Kernort fehlschlag(int fehler) {
    Kernort k;
    // gefunden() takes 0 for success, so a failure without an errno is stored as EIO.
    k.fehler = fehler != 0 ? fehler : EIO;
    return k;
}

Ordner oeffne(int ordner, const char* name, int weitere = 0) {
    return std::make_shared<Deskriptor>(
        ::openat(ordner, name, O_PATH | O_DIRECTORY | O_CLOEXEC | weitere));
}

Ordner wurzel() {
    return oeffne(AT_FDCWD, "/");
}

std::optional<QString> verweisZiel(int fd) {
    QByteArray puffer(4096, '\0');
    // The empty name makes the kernel read the link the descriptor itself stands for. A result
    // that fills the buffer may be cut short, so it counts as unreadable, as does an empty one.
    const ssize_t n = ::readlinkat(fd, "", puffer.data(), static_cast<size_t>(puffer.size()));
    if (n <= 0 || n >= puffer.size()) return std::nullopt;
    return QFile::decodeName(puffer.left(n));
}

Kernort ort(Ordner ordner, const QString& name, Ordner selbst, bool verweis) {
    const QString o = pfadVon(ordner->fd());
    // A folder removed since it was opened has no path any more, so the lookup fails rather than
    // giving a place without one.
    if (o.isEmpty()) return fehlschlag(ENOENT);
    Kernort k;
    k.pfad = name.isEmpty() ? o : verbinde(o, name);
    k.ordner = std::move(ordner);
    k.name = name;
    k.da = selbst != nullptr;
    k.selbst = std::move(selbst);
    k.verweis = verweis;
    return k;
}

// A folder reached as a whole ("/", "." or ".." at the end): the entry its parent holds,
// checked to be that very folder.
Kernort alsEintrag(Ordner ordner) {
    const QString o = pfadVon(ordner->fd());
    if (o.isEmpty()) return fehlschlag(ENOENT);
    // The root has no parent to hold it: the name stays empty, and the folder serves both as
    // holder and as the entry.
    if (o == QLatin1String("/")) return ort(ordner, QString(), ordner, false);
    Ordner eltern = oeffne(ordner->fd(), "..");
    if (!eltern->offen()) return fehlschlag(errno);
    const QString name = o.mid(o.lastIndexOf(u'/') + 1);
    struct stat selbst {};
    struct stat eintrag {};
    // The name was cut from path text, which a rename can outdate at once. Only when device and
    // inode of the parent's entry match the open folder is the name accepted; otherwise the result
    // is ENOENT.
    if (::fstat(ordner->fd(), &selbst) != 0 ||
        ::fstatat(eltern->fd(), QFile::encodeName(name).constData(), &eintrag,
                  AT_SYMLINK_NOFOLLOW) != 0 ||
        selbst.st_dev != eintrag.st_dev || selbst.st_ino != eintrag.st_ino)
        return fehlschlag(ENOENT);
    return ort(std::move(eltern), name, std::move(ordner), false);
}

Gang gehe(const QString& pfad, bool letztenFolgen) {
    const QString start = pfad.isEmpty() ? QStringLiteral(".") : pfad;
    Ordner stand = start.startsWith(u'/') ? wurzel() : oeffne(AT_FDCWD, ".");
    if (!stand->offen()) return {fehlschlag(errno), {}, {}};
    QList<Kennung> weg;
    // Every folder and link the walk stands in or opens, in order.
    const auto merke = [&weg](int fd) {
        const std::optional<Kennung> k = Kennung::von(fd);
        if (k) weg << *k;
        return k.has_value();
    };
    if (!merke(stand->fd())) return {fehlschlag(errno), {}, {}};
    const auto mitWeg = [&weg](Gang g) {
        g.ort.weg = weg;
        return g;
    };
    // Components still to walk, next one in front. For "/a/l/c" with l a link to "x/y", the queue
    // holds "c" when l is opened and "x", "y", "c" afterwards.
    std::deque<QString> offen;
    for (const QString& t : start.split(u'/', Qt::SkipEmptyParts))
        offen.push_back(t);
    int verweise = 0;
    while (!offen.empty()) {
        const QString teil = offen.front();
        offen.pop_front();
        if (teil == QLatin1String(".")) continue;
        if (teil == QLatin1String("..")) {
            Ordner oben = oeffne(stand->fd(), "..");
            if (!oben->offen() || !merke(oben->fd())) return {fehlschlag(errno), {}, {}};
            stand = std::move(oben);
            continue;
        }
        // Empty parts were dropped, so "l/" ends in l just as "l" does. In "l/." the "." is still
        // waiting, so l is not last and is followed even when letztenFolgen is false.
        const bool letzter = offen.empty();
        Deskriptor g(::openat(stand->fd(), QFile::encodeName(teil).constData(),
                              O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!g.offen()) {
            const int fehler = errno;
            // Only the last name may be missing: that is a successful lookup with `da` false, so
            // callers can create the entry in the held folder.
            if (fehler == ENOENT && letzter)
                return mitWeg({ort(stand, teil, nullptr, false), {}, {}});
            // The component that failed comes first, so text() can append from the folder still
            // held in `stand`.
            QStringList rest{teil};
            for (const QString& t : offen)
                rest << t;
            return {fehlschlag(fehler), std::move(stand), std::move(rest)};
        }
        struct stat st {};
        if (::fstat(g.fd(), &st) != 0) return {fehlschlag(errno), {}, {}};
        // Noted before the kind is looked at, so links that are followed and the final entry are
        // in the list as well.
        weg << Kennung::von(st);
        if (S_ISLNK(st.st_mode) && (!letzter || letztenFolgen)) {
            // The link that was opened is the link that is read: nothing swaps it between.
            if (verweise >= verweisGrenze) return {fehlschlag(ELOOP), {}, {}};
            ++verweise;
            const std::optional<QString> z = verweisZiel(g.fd());
            if (!z) return {fehlschlag(ENOENT), {}, {}};
            const QStringList teile = z->split(u'/', Qt::SkipEmptyParts);
            // Pushed in reverse, since each push_front goes before the last one; the target's
            // parts end up in order ahead of what was left.
            for (auto it = teile.crbegin(); it != teile.crend(); ++it)
                offen.push_front(*it);
            // A relative target goes on from `stand`, which is still the folder holding the link;
            // an absolute one starts again at the root.
            if (z->startsWith(u'/')) {
                stand = wurzel();
                if (!stand->offen() || !merke(stand->fd())) return {fehlschlag(errno), {}, {}};
            }
            continue;
        }
        if (letzter)
            return mitWeg(
                {ort(stand, teil, std::make_shared<Deskriptor>(std::move(g)), S_ISLNK(st.st_mode)),
                 {},
                 {}});
        // More components follow, so anything but a folder ends the walk here.
        if (!S_ISDIR(st.st_mode)) return {fehlschlag(ENOTDIR), {}, {}};
        stand = std::make_shared<Deskriptor>(std::move(g));
    }
    // The queue ran out without a last name: the path was empty or "/", ended in "." or "..", or a
    // followed link led to such a place.
    return mitWeg({alsEintrag(std::move(stand)), {}, {}});
}

QString eltern(const QString& pfad) {
    const qsizetype schnitt = pfad.lastIndexOf(u'/');
    // "/a/b" gives "/a"; "/a" and "/" give "/", so stepping up never leaves the root.
    return schnitt <= 0 ? QStringLiteral("/") : pfad.left(schnitt);
}

} // namespace

Kernort eintrag(const QString& pfad) {
    return gehe(pfad, false).ort;
}

Kernort ziel(const QString& pfad) {
    return gehe(pfad, true).ort;
}

Deskriptor alsOrdner(const Kernort& ort) {
    // A failed lookup has no folder to open from. Otherwise the name is opened anew in the held
    // folder, so a link there gives a closed descriptor, as does a file.
    if (!ort.gefunden() || !ort.ordner) return Deskriptor();
    if (ort.name.isEmpty())
        return Deskriptor(::openat(ort.ordnerFd(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    return Deskriptor(::openat(ort.ordnerFd(), QFile::encodeName(ort.name).constData(),
                               O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

QString text(const QString& pfad, bool letztenFolgen) {
    const Gang g = gehe(pfad, letztenFolgen);
    if (g.ort.gefunden()) return g.ort.pfad;
    // Other errors, such as ELOOP or a refused folder, say nothing about where the path would
    // lead, so it is returned as written.
    if (g.ort.fehler != ENOENT || !g.stand) return pfad;
    QString stand = pfadVon(g.stand->fd());
    if (stand.isEmpty()) return pfad;
    // With "/home/u" reached and "neu", "..", "x" left, the text goes to "/home/u/neu", back to
    // "/home/u" and ends as "/home/u/x".
    for (const QString& t : g.rest) {
        if (t == QLatin1String(".")) continue;
        stand = t == QLatin1String("..") ? eltern(stand) : verbinde(stand, t);
    }
    return stand;
}

QString pfadVon(int fd) {
    struct stat st {};
    // A removed entry has no path (the kernel's " (deleted)" would read as a name).
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) return {};
    QByteArray puffer(4096, '\0');
    const QByteArray verweis = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n =
        ::readlink(verweis.constData(), puffer.data(), static_cast<size_t>(puffer.size()));
    // Pipes and sockets read as something like "pipe:[123]", without a leading slash, and have no
    // path; a full buffer may hold a cut one.
    if (n <= 0 || n >= puffer.size() || puffer.at(0) != '/') return {};
    return QFile::decodeName(puffer.left(n));
}

QString verbinde(const QString& ordner, const QString& name) {
    return ordner == QLatin1String("/") ? ordner + name : ordner + u'/' + name;
}

} // namespace Kernpfad
