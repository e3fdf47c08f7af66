#include "Vokami/Agent/Pfadtor.h"

#include "Plattform/Unix/Kernpfad.h"
#include "Vokami/Agent/Dateipfade.h"
#include "VokamiCore/Grundlagen/Leerraum.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bescheid = Pfadtor::Bescheid;

// A folder far deeper than any real one is a loop of bind mounts; the walk up stops there.
constexpr int ahnenGrenze = 4096;
Werkzeugausgabe sperrung(const QString& ort, const QString& was) {
    return Werkzeugausgabe::fehler(
        QStringLiteral("Geschützter Ort „") + Dateipfade::kurz(ort) +
        QStringLiteral("“ (Schlüssel, Passwörter, Anmelde- und Startdateien oder Vokamis "
                       "eigene Dateien) — wird nicht ") +
        was + u'.');
}

// A file that may be another name of a protected one, where the index cannot tell: said
// as such, with why, and never laid at a place it may not be in.
Werkzeugausgabe ungewiss(const QString& pfad, const QString& offenerOrt, const QString& was) {
    const QString grund =
        offenerOrt.isEmpty()
            ? QStringLiteral("die geschützten Orte werden noch erfasst — bitte gleich noch "
                             "einmal versuchen")
            : QStringLiteral("„") + Dateipfade::kurz(offenerOrt) +
                  QStringLiteral("“ lässt sich nicht ganz durchsehen");
    return Werkzeugausgabe::fehler(
        QStringLiteral("Ob „") + Dateipfade::kurz(pfad) +
        QStringLiteral("“ ein weiterer Name einer Datei an einem geschützten Ort ist, lässt "
                       "sich nicht feststellen (") +
        grund + QStringLiteral(") — wird nicht ") + was + u'.');
}

// The kernel gives up after 40 links in one lookup, and so does the gate: a shorter path
// left over from such a walk would be a different lookup.
Werkzeugausgabe zuVieleVerweise() {
    return Werkzeugausgabe::fehler(
        QStringLiteral("Zu viele symbolische Verweise im Pfad (mehr als 40) — abgelehnt."));
}

// The folder and every folder above it, up to the root of the mount tree.
QList<Kennung> ahnen(int ordnerFd) {
    QList<Kennung> kette;
    Deskriptor stand(::openat(ordnerFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int i = 0; stand.offen() && i < ahnenGrenze; ++i) {
        const std::optional<Kennung> k = Kennung::von(stand.fd());
        if (!k || (!kette.isEmpty() && kette.last() == *k)) break;
        kette << *k;
        stand = Deskriptor(::openat(stand.fd(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    return kette;
}

// The secrets every process has on /proc: its environment, memory and command line.
bool procGeheimnis(const QString& name) {
    return name == QLatin1String("environ") || name == QLatin1String("mem") ||
           name == QLatin1String("cmdline");
}

bool versteckterName(const QString& name) {
    return name.startsWith(u'.') && name != QLatin1String(".") && name != QLatin1String("..");
}

QString verbinde(const QString& ordner, const QString& name) {
    return Kernpfad::verbinde(ordner, name);
}

// Whether the entry lies on a mount other than its folder's: a file bound there. By the
// device only where the kernel names no mount (overlay file systems show a file's lower
// device, so the device alone would suspect every file there).
bool eigeneEinhaengung(const Einhaengung::Stand& ordner, const Einhaengung::Stand& eintrag) {
    if (ordner.mount && eintrag.mount) return *ordner.mount != *eintrag.mount;
    return ordner.st.st_dev != eintrag.st.st_dev;
}

} // namespace

Pfadtor::Pfadtor(std::shared_ptr<Schutzindex> index)
    : orte_(Schutzindex::orte())
    , index_(index ? std::move(index)
                   : std::make_shared<Schutzindex>(Schutzindex::Betrieb::einmalig)) {
    const QList<Einhaengung::Zeile> tabelle = Einhaengung::tabelle();
    for (const Schutzindex::Ort& o : orte_)
        nimmAuf(o, tabelle);
    nimmHeimAuf(Dateipfade::heim());
    for (const QString& s : Dateipfade::snapHeime())
        nimmHeimAuf(s);
}

void Pfadtor::nimmHeimAuf(const QString& heim) {
    const QByteArray hb = QFile::encodeName(heim);
    Deskriptor h(::open(hb.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::optional<Kennung> k = Kennung::von(h.fd());
    if (!k) return;
    heime_.insert(*k, heim);
    // Every hidden entry directly in it, as it is (a link stays the link); a login hook
    // there is known by what it is as well, so another name of it is one too.
    DIR* d = ::fdopendir(h.fd());
    if (!d) return;
    h.gibFrei();
    while (const dirent* e = ::readdir(d)) {
        const QString name = QFile::decodeName(e->d_name);
        struct stat i {};
        if (!versteckterName(name) ||
            ::fstatat(::dirfd(d), e->d_name, &i, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        versteckt_.insert(Kennung::von(i), verbinde(heim, name));
        if (S_ISREG(i.st_mode) && Dateipfade::startName(name))
            haken_.insert(Kennung::von(i), verbinde(heim, name));
    }
    ::closedir(d);
}

void Pfadtor::nimmAuf(const Schutzindex::Ort& stelle, const QList<Einhaengung::Zeile>& tabelle) {
    const QString& ort = stelle.ort;
    const qsizetype schnitt = ort.lastIndexOf(u'/');
    if (schnitt <= 0) return;
    const QString ordner = ort.left(schnitt);
    const bool anfang = stelle.anfang.has_value();
    const QString name = anfang ? *stelle.anfang : ort.mid(schnitt + 1);
    const bool schutz = stelle.schutz;
    auto& orte = schutz ? schutz_ : haken_;
    struct stat st {};
    if (!anfang) {
        // The place itself and what it leads to when it is a link.
        const QByteArray p = QFile::encodeName(ort);
        if (::lstat(p.constData(), &st) == 0) orte.insert(Kennung::von(st), ort);
        if (::stat(p.constData(), &st) == 0) orte.insert(Kennung::von(st), ort);
        // A mount whose source lies in it shows part of it elsewhere: that is the place too.
        const Deskriptor selbst(::open(p.constData(), O_PATH | O_CLOEXEC));
        for (const QString& punkt : Einhaengung::sichtenAus(tabelle, selbst.fd()))
            if (::stat(QFile::encodeName(punkt).constData(), &st) == 0)
                orte.insert(Kennung::von(st), ort);
    }
    // The name in its folder, for a place that does not exist yet; and every folder above
    // it, which moving would take the place along with.
    Deskriptor o(::open(QFile::encodeName(ordner).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!o.offen()) return;
    const QList<Kennung> kette = ahnen(o.fd());
    if (kette.isEmpty()) return;
    regeln_.insert(kette.first(), Regel{name, anfang, ort, schutz});
    for (const Kennung& k : kette)
        if (!ahnen_.contains(k)) ahnen_.insert(k, ort);
}

std::optional<QString> Pfadtor::regel(const Kennung& ordner, const QString& name,
                                      bool schutz) const {
    for (auto it = regeln_.constFind(ordner); it != regeln_.cend() && it.key() == ordner; ++it) {
        const Regel& r = it.value();
        if (r.schutz != schutz) continue;
        if (r.anfang ? name.startsWith(r.name) : name == r.name)
            return r.anfang ? verbinde(r.ort.left(r.ort.lastIndexOf(u'/')), name) : r.ort;
    }
    if (!schutz && Dateipfade::startName(name))
        if (const auto h = heime_.constFind(ordner); h != heime_.cend()) return verbinde(*h, name);
    return std::nullopt;
}

Schutzindex::Urteil Pfadtor::andererName(const Einhaengung::Stand& ordner,
                                         const Einhaengung::Stand& eintrag, int eintragFd,
                                         const QString& pfad, bool aendern) const {
    using Art = Schutzindex::Urteil::Art;
    const mode_t art = eintrag.st.st_mode;
    if (S_ISDIR(art) || S_ISLNK(art)) return {};
    const bool gebunden = eigeneEinhaengung(ordner, eintrag);
    // An entry of /proc mounted elsewhere goes by its name on /proc.
    if (gebunden && Einhaengung::aufProc(eintragFd)) {
        const std::optional<QString> w =
            eintrag.mount ? Einhaengung::wurzel(*eintrag.mount) : std::nullopt;
        if (!w || procGeheimnis(w->mid(w->lastIndexOf(u'/') + 1))) return {Art::gefunden, pfad};
        return {};
    }
    // A file with one name and no mount of its own is no other name of anything.
    if (!gebunden && !(S_ISREG(art) && eintrag.st.st_nlink > 1)) return {};
    return index_->suche(Kennung::von(eintrag.st), aendern, orte_);
}

std::optional<Werkzeugausgabe> Pfadtor::steuerzeichen(const QString& wert) {
    for (const QChar c : wert)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return Werkzeugausgabe::fehler(
                QStringLiteral("Pfad oder Name enthält ein Steuerzeichen (U+%1) — abgelehnt.")
                    .arg(QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper()));
    return std::nullopt;
}

bool Pfadtor::aufProc(int ordnerFd) {
    return Einhaengung::aufProc(ordnerFd);
}

bool Pfadtor::fuehrtNochZu(const GepruefterOrt& ort) {
    const Kernort jetzt = Kernpfad::ziel(ort.pfad());
    const std::optional<Kennung> damals = ort.da() ? Kennung::von(ort.fd()) : std::nullopt;
    const std::optional<Kennung> dort = jetzt.da ? Kennung::von(jetzt.fd()) : std::nullopt;
    return damals && dort && *damals == *dort;
}

Bescheid Pfadtor::pruefe(const QString& roh, Zugriff zugriff, bool folgen) const {
    if (auto nein = steuerzeichen(roh)) return *nein;
    const QString erweitert = Dateipfade::expandiere(Leerraum::ohneRandBlanks(roh));
    Kernort k = folgen ? Kernpfad::ziel(erweitert) : Kernpfad::eintrag(erweitert);
    if (k.fehler == ELOOP) return zuVieleVerweise();
    if (!k.gefunden())
        return Fehlgang{k.fehler,
                        folgen ? Dateipfade::kanonisch(erweitert) : Dateipfade::eintrag(erweitert)};
    return pruefeOrt(std::move(k), zugriff);
}

Bescheid Pfadtor::darin(const GepruefterOrt& ordner, const QString& name, Zugriff zugriff) const {
    if (auto nein = steuerzeichen(name)) return *nein;
    Deskriptor o(::openat(ordner.fd(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    const QString pfad = Kernpfad::pfadVon(o.fd());
    if (!o.offen() || pfad.isEmpty()) return Fehlgang{o.offen() ? ENOENT : errno, ordner.pfad()};
    Kernort k;
    k.weg = ordner.ort().weg;
    k.ordner = std::make_shared<const Deskriptor>(std::move(o));
    k.name = name;
    k.pfad = verbinde(pfad, name);
    return pruefeOrt(std::move(k), zugriff);
}

Bescheid Pfadtor::daneben(const GepruefterOrt& eintrag, const QString& name,
                          Zugriff zugriff) const {
    if (auto nein = steuerzeichen(name)) return *nein;
    const QString pfad = Kernpfad::pfadVon(eintrag.ordnerFd());
    if (pfad.isEmpty()) return Fehlgang{ENOENT, eintrag.pfad()};
    Kernort k;
    k.weg = eintrag.ort().weg;
    if (!k.weg.isEmpty()) k.weg.removeLast(); // the entry itself is not on the new name's way
    k.ordner = eintrag.ort().ordner;
    k.name = name;
    k.pfad = verbinde(pfad, name);
    return pruefeOrt(std::move(k), zugriff);
}

Bescheid Pfadtor::pruefeOrt(Kernort k, Zugriff zugriff) const {
    const QString was =
        zugriff == Zugriff::lesen ? QStringLiteral("gelesen") : QStringLiteral("verändert");
    // A new name given to a checked folder or entry: what lies there now, if anything.
    if (!k.selbst && !k.name.isEmpty()) {
        Deskriptor da(::openat(k.ordnerFd(), QFile::encodeName(k.name).constData(),
                               O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (da.offen()) {
            struct stat st {};
            k.verweis = ::fstat(da.fd(), &st) == 0 && S_ISLNK(st.st_mode);
            k.selbst = std::make_shared<const Deskriptor>(std::move(da));
            k.da = true;
        }
    }
    for (const Kennung& schritt : k.weg)
        if (const auto ort = schutz_.constFind(schritt); ort != schutz_.cend())
            return sperrung(*ort, was);
    const QList<Kennung> oben = ahnen(k.ordnerFd());
    const std::optional<Kennung> selbst = k.da ? Kennung::von(k.fd()) : std::nullopt;
    const bool mitName = !k.name.isEmpty() && !oben.isEmpty();
    // The nearest place names the refusal: the entry itself, its name in its folder, then
    // the folders above it.
    const auto finde = [&](const QHash<Kennung, QString>& orte,
                           bool schutz) -> std::optional<QString> {
        if (selbst)
            if (const auto o = orte.constFind(*selbst); o != orte.cend()) return *o;
        if (mitName)
            if (auto o = regel(oben.first(), k.name, schutz)) return o;
        for (const Kennung& a : oben)
            if (const auto o = orte.constFind(a); o != orte.cend()) return *o;
        return std::nullopt;
    };
    if (auto ort = finde(schutz_, true)) return sperrung(*ort, was);
    if (!k.name.isEmpty() && procGeheimnis(k.name) && aufProc(k.ordnerFd()))
        return sperrung(k.pfad, was);
    if (zugriff != Zugriff::lesen)
        if (auto ort = finde(haken_, false)) return sperrung(*ort, was);
    if (selbst) {
        const std::optional<Einhaengung::Stand> o = Einhaengung::von(k.ordnerFd());
        const std::optional<Einhaengung::Stand> e = Einhaengung::von(k.fd());
        if (!o || !e) return sperrung(k.pfad, was);
        const Schutzindex::Urteil u =
            andererName(*o, *e, k.fd(), k.pfad, zugriff != Zugriff::lesen);
        if (u.art == Schutzindex::Urteil::Art::gefunden) return sperrung(u.ort, was);
        if (u.art == Schutzindex::Urteil::Art::ungewiss) return ungewiss(k.pfad, u.ort, was);
    }
    // Moving a link moves only the link.
    if (zugriff == Zugriff::entfernen && selbst && !k.verweis)
        if (const auto ort = ahnen_.constFind(*selbst); ort != ahnen_.cend())
            return sperrung(*ort, was);
    const auto versteckt = [&] {
        if (selbst && versteckt_.contains(*selbst)) return true;
        return std::any_of(oben.cbegin(), oben.cend(),
                           [&](const Kennung& a) { return versteckt_.contains(a); });
    };
    const bool fragen =
        versteckt() || (mitName && heime_.contains(oben.first()) && versteckterName(k.name));
    return GepruefterOrt(std::move(k), fragen);
}

std::optional<Werkzeugausgabe> Pfadtor::ordnerSperre(int ordnerFd) const {
    for (const Kennung& a : ahnen(ordnerFd))
        for (const QHash<Kennung, QString>* orte : {&schutz_, &haken_})
            if (const auto o = orte->constFind(a); o != orte->cend())
                return sperrung(*o, QStringLiteral("verändert"));
    return std::nullopt;
}

bool Pfadtor::gesperrt(int ordnerFd, const Einhaengung::Stand& ordner, bool procOrdner,
                       const QString& name, const Einhaengung::Stand& eintrag) const {
    return urteil(ordnerFd, ordner, procOrdner, name, eintrag) != Eintrag::frei;
}

Pfadtor::Eintrag Pfadtor::urteil(int ordnerFd, const Einhaengung::Stand& ordner, bool procOrdner,
                                 const QString& name, const Einhaengung::Stand& eintrag) const {
    if (schutz_.contains(Kennung::von(eintrag.st)) ||
        regel(Kennung::von(ordner.st), name, true).has_value() ||
        (procOrdner && procGeheimnis(name)))
        return Eintrag::gesperrt;
    const mode_t art = eintrag.st.st_mode;
    const bool verdacht =
        !S_ISDIR(art) && !S_ISLNK(art) &&
        (eigeneEinhaengung(ordner, eintrag) || (S_ISREG(art) && eintrag.st.st_nlink > 1));
    if (!verdacht) return Eintrag::frei;
    // Opened only now: ordinary entries cost no more than their status.
    Deskriptor e(
        ::openat(ordnerFd, QFile::encodeName(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    const std::optional<Einhaengung::Stand> jetzt = Einhaengung::von(e.fd());
    if (!jetzt || Kennung::von(jetzt->st) != Kennung::von(eintrag.st)) return Eintrag::gesperrt;
    switch (andererName(ordner, *jetzt, e.fd(), name, false).art) {
    case Schutzindex::Urteil::Art::frei:
        return Eintrag::frei;
    case Schutzindex::Urteil::Art::gefunden:
        return Eintrag::gesperrt;
    case Schutzindex::Urteil::Art::ungewiss:
        return Eintrag::ungewiss;
    }
    return Eintrag::gesperrt;
}
