/*
 * Carries out the agent's file work: searching, listing, opening, reading, writing, moving,
 * renaming and trashing. A raw argument is checked for control characters and then goes through
 * Pfadtor, which answers with a refusal, a Fehlgang or a GepruefterOrt holding open descriptors.
 * The user is asked after that check, and because an answer can take long, the steps that change
 * something first compare the place with what was checked. The work then goes through the checked
 * descriptors instead of looking the path up again; handing a file to another application is the
 * exception, as that needs a path. Walking, listing, reading and writing content run on worker
 * threads, while the coroutines wait for them.
 */
#include "Vokami/Agent/DateiWerkzeuge.h"

#include "Plattform/Aktualisierung/Verzeichnisse.h"
#include "Plattform/Pdf/PdfText.h"
#include "Plattform/Unix/Dateiverschiebung.h"
#include "Plattform/Unix/Einhaengung.h"
#include "Plattform/Unix/Kernpfad.h"
#include "Plattform/Unix/Papierkorb.h"
#include "Vokami/Agent/Dateipfade.h"
#include "Vokami/Agent/Pfadtor.h"
#include "Vokami/Agent/Werkzeugbau.h"
#include "VokamiCore/Agent/Werkzeuge.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/PfadAlias.h"
#include "VokamiCore/Grundlagen/Leerraum.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"
#include "VokamiCore/Grundlagen/Zeichen.h"
#include "VokamiCore/Texte/Texte.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace DateiWerkzeuge {
namespace {

// Counts entries that are not hidden, matching or not. A search that reaches the limit ends and
// reports what it has found so far.
constexpr int suchEintraege = 200'000;
// The walk ends with the hit that fills the list: after the thirtieth, size() < 30 is false.
constexpr int suchTreffer = 30;
constexpr int namensSuchEintraege = 120'000;
// Applied after sorting, so a folder with 100 entries shows the first 80 in order.
constexpr int listenEintraege = 80;
// The same limit is written out as "max 20 MB" in the error texts; change them together. Between
// textGroesse and this size, a PDF is the one kind of file still read.
constexpr qint64 leseGroesse = 20'000'000;
// A longer plain text is refused as a whole, not cut: 600,000 bytes of log give an error, a PDF of
// that size is read.
constexpr qint64 textGroesse = 500'000;
constexpr qsizetype leseZeichen = 8000;
constexpr int pdfSeiten = 50;

using Werkzeugbau::baue;
using Werkzeugbau::text;
using Werkzeugbau::zitat;

using Index = std::shared_ptr<Schutzindex>;
using Zugriff = Pfadtor::Zugriff;
using Bescheid = Pfadtor::Bescheid;

// This and the next two functions return a pointer into `b`, or null when it holds another
// alternative, so `b` must outlive the result. Callers rule out the refusal and the Fehlgang and
// then dereference ort(b) without a test; a further alternative in Bescheid would break them.
const Werkzeugausgabe* abgelehnt(const Bescheid& b) {
    return std::get_if<Werkzeugausgabe>(&b);
}
const Pfadtor::Fehlgang* fehlgang(const Bescheid& b) {
    return std::get_if<Pfadtor::Fehlgang>(&b);
}
const GepruefterOrt* ort(const Bescheid& b) {
    return std::get_if<GepruefterOrt>(&b);
}

// Runs `f` on a pool thread and suspends the caller until the result is there. `f` runs while the
// caller's thread goes on with other work, so the lambdas passed here capture copies, including
// the shared pointer to the index.
template <typename F> QCoro::Task<std::invoke_result_t<F>> imHintergrund(F f) {
    QFuture<std::invoke_result_t<F>> zukunft = QtConcurrent::run(std::move(f));
    co_return co_await zukunft;
}

// The gate off the main thread: the lookup may wait on a slow file system.
QCoro::Task<Bescheid> pruefeImHintergrund(Index index, QString roh, Zugriff zugriff, bool folgen) {
    // This function is no coroutine itself; it returns the task of imHintergrund. The lambda's
    // copies keep the arguments alive after it has returned.
    return imHintergrund(
        [index, roh, zugriff, folgen] { return Pfadtor(index).pruefe(roh, zugriff, folgen); });
}

// A path argument through the gate, off the main thread: its refusal, or what the gate
// says (the last link followed).
QCoro::Task<Bescheid> pruefeArgument(Index index, QString roh) {
    // The text is checked as it came, before trimming, so that trimming cannot take away a
    // character this check would refuse.
    if (auto nein = Pfadtor::steuerzeichen(roh)) co_return *nein;
    const QString pfad = Leerraum::ohneRandBlanks(roh);
    if (pfad.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Pfad."));
    auto pruefung = pruefeImHintergrund(index, pfad, Zugriff::lesen, true);
    co_return co_await std::move(pruefung);
}

// Whether the tool may go on reading: a hidden place in home only after the user saw its
// path, also with confirmations off. `was` begins the question.
QCoro::Task<bool> darfLesen(Bestaetiger bestaetige, GepruefterOrt o, QString frageSchluessel) {
    // A place the gate did not mark with fragen() is read without a question.
    if (!o.fragen()) co_return true;
    Bestaetigungsfrage f(Texte::text(frageSchluessel).arg(Dateipfade::kurz(o.pfad())));
    f.immer = true;
    co_return co_await bestaetige(std::move(f));
}

// Gives nothing for a negative descriptor as well as for a failed fstat, so callers can pass the
// result of a failed open straight in.
std::optional<struct stat> status(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
    return st;
}

// Whether the folder still has the path that was checked and shown, and (eintragAuch) its
// entry is still the one that was checked; either could have been moved while the user
// was asked.
bool bleibt(const GepruefterOrt& o, bool eintragAuch = true) {
    // The path is asked from the open folder, not taken from the string. If ~/a/x.txt was checked
    // and ~/a has since become ~/b, the descriptor now yields ~/b/x.txt, which differs from
    // pfad(), and the answer is false. An empty name means that the folder itself is the checked
    // place.
    const QString ordner = Kernpfad::pfadVon(o.ordnerFd());
    if (ordner.isEmpty() ||
        (o.name().isEmpty() ? ordner : Kernpfad::verbinde(ordner, o.name())) != o.pfad())
        return false;
    // An entry that was absent at the check has no identity to compare, so the unchanged folder
    // path is enough.
    if (!eintragAuch || !o.da() || o.name().isEmpty()) return true;
    // Compares the entry now at the name with the one still held open. The open descriptor keeps
    // the old inode from being freed, so a replacement of the same name cannot pass by getting its
    // number again. A link at the name is looked at itself, not followed.
    struct stat jetzt {};
    const std::optional<struct stat> damals = status(o.fd());
    return damals &&
           ::fstatat(o.ordnerFd(), QFile::encodeName(o.name()).constData(), &jetzt,
                     AT_SYMLINK_NOFOLLOW) == 0 &&
           Kennung::von(jetzt) == Kennung::von(*damals);
}

// The note under a listing or search that left out entries the gate could not tell from
// protected files; "" when none was.
QString ausgelassen(int unklar) {
    // The text begins with a line break because it is appended to the last line of a result;
    // liste() trims it where it stands alone.
    if (unklar == 0) return {};
    if (unklar == 1)
        return QStringLiteral("\n(1 Eintrag ausgelassen: ob er ein weiterer Name einer Datei an "
                              "einem geschützten Ort ist, lässt sich gerade nicht feststellen.)");
    return QStringLiteral("\n(%1 Einträge ausgelassen: ob sie weitere Namen von Dateien an "
                          "geschützten Orten sind, lässt sich gerade nicht feststellen.)")
        .arg(unklar);
}

// The answer when a place no longer matches what was checked once the user has replied.
const QString verschobenText =
    QStringLiteral("Der Ordner wurde inzwischen verschoben — nichts verändert.");

// The checked folder opened for reading its entries; errno of the failure in `fehler`.
DIR* oeffneOrdner(const GepruefterOrt& o, int& fehler) {
    // Opening "." relative to the checked descriptor reaches that very folder, whatever its path
    // leads to by now. It also gives a reading position of its own, so every opening starts at the
    // first entry.
    Deskriptor offen(::openat(o.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* d = offen.offen() ? ::fdopendir(offen.fd()) : nullptr;
    if (!d) {
        // Saved before `offen` goes out of scope, since closing it may change errno.
        fehler = errno;
        return nullptr;
    }
    offen.gibFrei(); // closedir closes it
    return d;
}

// A missing entry and one that is no folder both give false; callers that must tell them apart ask
// da() as well.
bool istOrdner(const GepruefterOrt& o) {
    const std::optional<struct stat> st = o.da() ? status(o.fd()) : std::nullopt;
    return st && S_ISDIR(st->st_mode);
}

// Every entry below the checked folder, depth first, as far as `grenze` entries: hidden
// entries and protected places are neither named nor entered, and no link is followed.
// `besuche` gets each entry's path, name and whether it is a folder (a link to one too),
// and ends the walk by returning false; `unklar` the name of each entry left out because
// the gate cannot tell it from a protected file.
void durchlaufe(const Pfadtor& tor, const GepruefterOrt& wurzel, int grenze,
                const std::function<bool(const QString&, const QString&, bool)>& besuche,
                const std::function<void(const QString&)>& unklar = {}) {
    // One open folder on the way from the root to the current place. `stand` and `proc` describe
    // the folder itself and are worked out once on entering, because the verdict on each of its
    // entries needs them.
    struct Stufe {
        DIR* ordner;
        QString pfad;
        Einhaengung::Stand stand;
        bool proc;
    };
    std::vector<Stufe> stapel;
    const auto betrete = [&](DIR* d, QString pfad) {
        // betrete takes over `d` in both outcomes: a folder whose state cannot be read is closed
        // here and left out, any other is closed when its level leaves the stack.
        const std::optional<Einhaengung::Stand> stand = Einhaengung::von(::dirfd(d));
        if (!stand) {
            ::closedir(d);
            return;
        }
        stapel.push_back({d, std::move(pfad), *stand, Pfadtor::aufProc(::dirfd(d))});
    };
    int fehler = 0;
    // A root that cannot be opened leaves the stack empty, and the walk ends without a call to
    // `besuche`. suche() therefore tries the opening beforehand, to be able to name the reason.
    if (DIR* d = oeffneOrdner(wurzel, fehler)) betrete(d, wurzel.pfad());
    // Each level holds a descriptor, so this bounds how many are open at once. A folder found at
    // the deepest level is still reported but not entered.
    constexpr std::size_t tiefe = 128;
    for (int gezaehlt = 0; !stapel.empty() && gezaehlt < grenze;) {
        Stufe& s = stapel.back();
        const dirent* e = ::readdir(s.ordner);
        // At the end of a folder the walk returns to its parent, whose own reading position goes
        // on after the entry that led down.
        if (!e) {
            ::closedir(s.ordner);
            stapel.pop_back();
            continue;
        }
        // The decoded name is for comparing and showing. The system calls below take e->d_name, as
        // bytes that do not decode cleanly would not come back the same.
        const QString name = QFile::decodeName(e->d_name);
        // This also drops "." and "..", without which the walk would go in circles. Hidden entries
        // do not count towards `grenze`.
        if (name.startsWith(u'.')) continue;
        ++gezaehlt;
        const int fd = ::dirfd(s.ordner);
        const std::optional<Einhaengung::Stand> stand = Einhaengung::von(fd, e->d_name);
        // The entry may have vanished since readdir named it; that is no reason to end the walk.
        if (!stand) continue;
        // The verdict comes before `besuche` sees the path. Skipping here also leaves out
        // everything below the entry, since the opening further down is not reached.
        if (const auto u = tor.urteil(fd, s.stand, s.proc, name, *stand);
            u != Pfadtor::Eintrag::frei) {
            if (u == Pfadtor::Eintrag::ungewiss && unklar) unklar(name);
            continue;
        }
        const struct stat& st = stand->st;
        const QString pfad = Kernpfad::verbinde(s.pfad, name);
        // For the caller a link to a folder counts as a folder; a broken link fails the following
        // fstatat and counts as a file. Whether to go down is decided below by the entry's own
        // type, so such a link is reported but not followed.
        struct stat ziel {};
        const bool ordner = S_ISDIR(st.st_mode) ||
                            (S_ISLNK(st.st_mode) && ::fstatat(fd, e->d_name, &ziel, 0) == 0 &&
                             S_ISDIR(ziel.st_mode));
        // Leaves the open levels on the stack; the loop at the end closes them, as it does when
        // `grenze` is reached.
        if (!besuche(pfad, name, ordner)) break;
        if (!S_ISDIR(st.st_mode) || stapel.size() >= tiefe) continue;
        // With O_NOFOLLOW and O_DIRECTORY, a link or file that has taken the name since makes the
        // opening fail, and status() then gives nothing.
        Deskriptor unter(::openat(fd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const std::optional<struct stat> offen = status(unter.fd());
        // Another folder swapped in since the check is not entered.
        if (!offen || Kennung::von(*offen) != Kennung::von(st)) continue;
        if (DIR* d = ::fdopendir(unter.fd())) {
            // Released only once fdopendir has succeeded. Had it failed, `unter` would still own
            // the descriptor and close it, so there is one closer either way.
            unter.gibFrei();
            // This must stay the last step of the pass: betrete may grow the vector, after which
            // the reference `s` is no longer valid.
            betrete(d, pfad);
        }
    }
    for (Stufe& s : stapel)
        ::closedir(s.ordner);
}

// The folder words: the user's XDG folders by English and German word or by their own
// (possibly localised) name, the whole disk, or the home folder.
std::optional<QString> ordnerWort(const QString& wort) {
    // Case and surrounding blanks do not matter, and an empty word means home, so a search without
    // a folder starts there.
    const QString w = Leerraum::ohneRandBlanks(wort).toLower();
    if (w.isEmpty() || w == QLatin1String("home")) return Dateipfade::heim();
    static const QStringList platte{QStringLiteral("/"),          QStringLiteral("platte"),
                                    QStringLiteral("festplatte"), QStringLiteral("disk"),
                                    QStringLiteral("überall"),    QStringLiteral("everywhere")};
    if (platte.contains(w)) return QStringLiteral("/");
    const struct {
        QStandardPaths::StandardLocation ort;
        QStringList woerter;
    } orte[] = {
        {QStandardPaths::DesktopLocation,
         {QStringLiteral("desktop"), QStringLiteral("schreibtisch")}},
        {QStandardPaths::DocumentsLocation,
         {QStringLiteral("documents"), QStringLiteral("dokumente"), QStringLiteral("dokument")}},
        {QStandardPaths::DownloadLocation,
         {QStringLiteral("downloads"), QStringLiteral("download")}},
    };
    for (const auto& o : orte) {
        const QString pfad = QStandardPaths::writableLocation(o.ort);
        // The folder's real name counts too: with the desktop set to ~/Bureau, "bureau" finds it
        // as "desktop" does.
        if (o.woerter.contains(w) || QFileInfo(pfad).fileName().toLower() == w) return pfad;
    }
    return std::nullopt;
}

// Tries a folder word, then an alias, then an absolute path, and falls back to home for the rest.
// The order matters: an alias called "downloads" is not reached, because the word wins. For
// "~/Projekte", mid(1) keeps the slash, giving home plus "/Projekte", which may still match an
// alias before it is taken as an absolute path.
QString suchOrdner(const QString& ordner, const QList<PfadAlias>& aliase) {
    if (auto o = ordnerWort(ordner)) return *o;
    QString wert = ordner;
    if (wert.startsWith(QLatin1String("~/"))) wert = Dateipfade::heim() + wert.mid(1);
    if (auto alias = PfadAlias::loese(wert, aliase, Dateipfade::heim())) return *alias;
    if (wert.startsWith(u'/')) return wert;
    return Dateipfade::heim();
}

QCoro::Task<Werkzeugausgabe> suche(Index index, Bestaetiger bestaetige, QString name,
                                   QString ordner, QList<PfadAlias> aliase) {
    for (const QString& wert : {name, ordner})
        if (auto nein = Pfadtor::steuerzeichen(wert)) co_return *nein;
    const QString gesucht = Leerraum::ohneRandBlanks(name);
    if (gesucht.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Suchname."));
    const QString wurzel = suchOrdner(ordner, aliase);
    auto pruefung = pruefeImHintergrund(index, wurzel, Zugriff::lesen, true);
    const Bescheid b = co_await std::move(pruefung);
    if (const auto* nein = abgelehnt(b)) co_return *nein;
    const GepruefterOrt* o = ort(b);
    // istOrdner merely asks for the type. The trial opening shows whether the entries may be read,
    // and its errno separates missing rights from other failures. It comes before the question, so
    // the user is not asked about a folder that cannot be searched.
    int fehler = 0;
    if (o && istOrdner(*o))
        if (DIR* d = oeffneOrdner(*o, fehler)) ::closedir(d);
    if (!o || !istOrdner(*o) || fehler != 0) {
        if (fehler == EACCES || fehler == EPERM)
            co_return Werkzeugausgabe::fehler(
                QStringLiteral("Kein Zugriff auf ") + wurzel +
                QStringLiteral(". Vokami darf diesen Ordner nicht lesen (fehlende Leserechte)."));
        co_return Werkzeugausgabe::fehler(QStringLiteral("Ordner nicht lesbar: ") + wurzel);
    }
    auto frage = darfLesen(bestaetige, *o, QStringLiteral("bestaetigung.frage.verstecktSuchen"));
    // A "no" from the user is reported as ok(), not as an error: the tool did what it was told.
    // The other tools do the same.
    if (!co_await std::move(frage)) co_return Werkzeugausgabe::ok(abgelehntText);
    const QString klein = gesucht.toLower();
    auto lauf = imHintergrund([index, o = *o, klein] {
        QStringList treffer;
        // Counts just the undecided entries whose name matches, so the note does not speak of
        // entries the search would not have shown anyway.
        int unklar = 0;
        durchlaufe(
            Pfadtor(index), o, suchEintraege,
            [&](const QString& pfad, const QString& n, bool) {
                // Part of the name is enough, in any case: "rech" finds "Rechnung.pdf". Files and
                // folders both count, and the hit is the full path.
                if (n.toLower().contains(klein)) treffer << pfad;
                return treffer.size() < suchTreffer;
            },
            [&](const QString& n) { unklar += n.toLower().contains(klein) ? 1 : 0; });
        return std::pair{treffer, unklar};
    });
    const auto [treffer, unklar] = co_await std::move(lauf);
    const QString vermerk = ausgelassen(unklar);
    if (treffer.isEmpty())
        co_return Werkzeugausgabe::ok(QStringLiteral("Keine Treffer für ") + zitat(gesucht) +
                                      QStringLiteral(" in ") + wurzel + u'.' + vermerk);
    co_return Werkzeugausgabe::ok(treffer.join(u'\n') + vermerk);
}

QCoro::Task<Werkzeugausgabe> liste(Index index, Bestaetiger bestaetige, QString roh) {
    auto pruefung = pruefeArgument(index, roh);
    const Bescheid b = co_await std::move(pruefung);
    if (const auto* nein = abgelehnt(b)) co_return *nein;
    const GepruefterOrt* o = ort(b);
    // A file named as the folder gets the same answer as a missing one. With the refusal ruled out
    // above, a null `o` means a Fehlgang, so its path can be read.
    if (!o || !istOrdner(*o))
        co_return Werkzeugausgabe::fehler(QStringLiteral("Ordner nicht gefunden: ") +
                                          (o ? o->pfad() : fehlgang(b)->pfad));
    auto frage = darfLesen(bestaetige, *o, QStringLiteral("bestaetigung.frage.verstecktListen"));
    if (!co_await std::move(frage)) co_return Werkzeugausgabe::ok(abgelehntText);
    auto lauf = imHintergrund([index, o = *o]() -> Werkzeugausgabe {
        int fehler = 0;
        DIR* d = oeffneOrdner(o, fehler);
        if (!d) return Werkzeugausgabe::fehler(QStringLiteral("Ordner nicht lesbar."));
        const Pfadtor tor(index);
        int unklar = 0;
        const bool proc = Pfadtor::aufProc(::dirfd(d));
        const std::optional<Einhaengung::Stand> ordner = Einhaengung::von(::dirfd(d));
        QList<std::pair<QString, bool>> eintraege;
        while (const dirent* e = ordner ? ::readdir(d) : nullptr) {
            const QString n = QFile::decodeName(e->d_name);
            if (n.startsWith(u'.')) continue;
            const std::optional<Einhaengung::Stand> selbst =
                Einhaengung::von(::dirfd(d), e->d_name);
            if (!selbst) continue;
            const Pfadtor::Eintrag u = tor.urteil(::dirfd(d), *ordner, proc, n, *selbst);
            // Unlike in the search there is no name to filter by, so every undecided entry counts
            // for the note.
            unklar += u == Pfadtor::Eintrag::ungewiss ? 1 : 0;
            if (u != Pfadtor::Eintrag::frei) continue;
            // Follows a link, so one to a folder gets the folder sign; a broken link fails here
            // and is shown as a file.
            struct stat i {};
            eintraege.append(
                {n, ::fstatat(::dirfd(d), e->d_name, &i, 0) == 0 && S_ISDIR(i.st_mode)});
        }
        ::closedir(d);
        // When everything visible was left out, the note replaces the claim that the folder is
        // empty.
        if (eintraege.isEmpty())
            return Werkzeugausgabe::ok(unklar > 0 ? ausgelassen(unklar).trimmed()
                                                  : QStringLiteral("Der Ordner ist leer."));
        // Code point order, no locale: capitals first.
        std::sort(eintraege.begin(), eintraege.end(),
                  [](const auto& a, const auto& b) { return a.first.toUcs4() < b.first.toUcs4(); });
        QStringList zeilen;
        // Cut after sorting, because readdir gives no useful order. The note appended below still
        // counts the undecided entries of the whole folder, not of the lines shown.
        for (const auto& [n, istOrdner] : eintraege.mid(0, listenEintraege))
            zeilen << (istOrdner ? QStringLiteral("📁 ") : QStringLiteral("📄 ")) + n;
        return Werkzeugausgabe::ok(zeilen.join(u'\n') + ausgelassen(unklar));
    });
    co_return co_await std::move(lauf);
}

// The checked entry for opening: the path as given, else an entry below home named like its
// last component (any case; the first folder, else the first file).
Bescheid zumOeffnen(Index index, const QString& roh) {
    const Pfadtor tor(index);
    Bescheid b = tor.pruefe(roh, Zugriff::lesen, true);
    // A refusal ends it here: the search by name below is for paths that lead nowhere, not a
    // second try for a refused one.
    if (abgelehnt(b) || (ort(b) && ort(b)->da())) return b;
    // The last component is taken from the checked place when just the entry is missing, and from
    // the Fehlgang when the way to it failed. "~/Dokumente/Rechnung.pdf" leads to a search for
    // "Rechnung.pdf".
    const QString name = QFileInfo(ort(b) ? ort(b)->pfad() : fehlgang(b)->pfad).fileName();
    const Bescheid heim = tor.pruefe(Dateipfade::heim(), Zugriff::lesen, true);
    if (!ort(heim) || !istOrdner(*ort(heim))) return Pfadtor::Fehlgang{ENOENT, name};
    const QString klein = name.toLower();
    std::optional<QString> ordner, datei;
    durchlaufe(tor, *ort(heim), namensSuchEintraege,
               [&](const QString& pfad, const QString& n, bool o) {
                   // The whole name must match here, not a part as in suche().
                   if (n.toLower() != klein) return true;
                   // A folder ends the walk at once, while a file is remembered and the walk goes
                   // on. If the file "foto" comes first and a folder "Foto" later, the folder is
                   // opened.
                   if (o)
                       ordner = pfad;
                   else if (!datei)
                       datei = pfad;
                   return !ordner;
               });
    if (!ordner && !datei) return Pfadtor::Fehlgang{ENOENT, name};
    // The walk yields a path only. The gate is asked again to get a GepruefterOrt with
    // descriptors, now with a link at the end followed.
    return tor.pruefe(ordner ? *ordner : *datei, Zugriff::lesen, true);
}

QCoro::Task<Werkzeugausgabe> oeffne(Index index, Oeffner oeffner, Bestaetiger bestaetige,
                                    QJsonObject a) {
    const QString wert = text(a, "pfad").value_or(QString());
    if (auto nein = Pfadtor::steuerzeichen(wert)) co_return *nein;
    const QString roh = Leerraum::ohneRandBlanks(wert);
    if (roh.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Pfad."));
    // The whole lookup runs off the main thread, since it may walk up to namensSuchEintraege
    // entries.
    auto pruefung = imHintergrund([index, roh] { return zumOeffnen(index, roh); });
    const Bescheid b = co_await std::move(pruefung);
    if (const auto* nein = abgelehnt(b)) co_return *nein;
    const GepruefterOrt* o = ort(b);
    if (!o || !o->da())
        co_return Werkzeugausgabe::fehler(
            zitat(o ? QFileInfo(o->pfad()).fileName() : fehlgang(b)->pfad) +
            QStringLiteral(" nicht gefunden — auch nicht per Suche im Home-Verzeichnis."));
    auto frage = darfLesen(bestaetige, *o, QStringLiteral("bestaetigung.frage.verstecktOeffnen"));
    if (!co_await std::move(frage)) co_return Werkzeugausgabe::ok(abgelehntText);
    // The other application opens by path: it must still lead to what was checked.
    if (!Pfadtor::fuehrtNochZu(*o)) co_return Werkzeugausgabe::fehler(verschobenText);
    // An unset `oeffner` ends in the same error as one that reports failure.
    if (!oeffner || !oeffner(QUrl::fromLocalFile(o->pfad())))
        co_return Werkzeugausgabe::fehler(QStringLiteral("Konnte nicht öffnen."));
    co_return Werkzeugausgabe::ok(QStringLiteral("Geöffnet: ") + o->pfad());
}

// The checked file itself, reopened through its own descriptor: what was checked is read.
Werkzeugausgabe liesGeprueft(const GepruefterOrt& o) {
    // One text for both a missing and an oversized file, so it fits each of the early returns that
    // use it.
    const Werkzeugausgabe fehlt =
        Werkzeugausgabe::fehler(QStringLiteral("Datei fehlt oder ist zu groß (max 20 MB)."));
    const Werkzeugausgabe keinText = Werkzeugausgabe::fehler(
        QStringLiteral("Keine lesbare Textdatei (Binärformat wird nicht unterstützt)."));
    const std::optional<struct stat> st = status(o.fd());
    if (!st) return fehlt;
    if (st->st_size > leseGroesse) return fehlt;
    // No pipe, device or folder is opened at all.
    if (!S_ISREG(st->st_mode)) return keinText;
    // Reopening through /proc/self/fd gives a readable descriptor for the very inode that was
    // checked, even if its name now belongs to another file. It depends on /proc being mounted.
    Deskriptor datei(::open(QByteArray("/proc/self/fd/" + QByteArray::number(o.fd())).constData(),
                            O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!datei.offen()) return errno == ENOENT ? fehlt : keinText;
    // The suffix alone decides, and it is that of the file a link led to. This branch stands
    // before the text limit, because a PDF may be larger than textGroesse.
    if (QFileInfo(o.name()).suffix().toLower() == QLatin1String("pdf")) {
        // The open file itself, by its descriptor's name.
        const std::optional<QString> seiten = PdfText::lies(
            QStringLiteral("/proc/self/fd/%1").arg(datei.fd()), pdfSeiten, leseZeichen);
        if (!seiten) return Werkzeugausgabe::fehler(QStringLiteral("PDF nicht lesbar."));
        const QString t = seiten->trimmed();
        // Pages without extractable text, as in a scan, are reported as an error, so the agent
        // does not take the document for empty.
        if (t.isEmpty())
            return Werkzeugausgabe::fehler(
                QStringLiteral("PDF hat keinen Textlayer (vermutlich ein Scan) — nicht lesbar."));
        return Werkzeugausgabe::ok(Zeichen::erste(t, leseZeichen));
    }
    if (st->st_size > textGroesse) return keinText;
    QFile f;
    // `datei` owns the descriptor. Without DontCloseHandle the QFile would close it too, and the
    // second close could hit an unrelated file opened in between.
    if (!f.open(datei.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return keinText;
    // One byte more than allowed is requested, so a file that has grown since the size check shows
    // up as 500,001 bytes and is refused instead of being cut silently.
    const QByteArray bytes = f.read(textGroesse + 1);
    if (bytes.size() > textGroesse) return keinText;
    // Stateless makes a sequence broken off at the end an error instead of keeping it for a next
    // call. The decoding happens in the conversion to QString, so hasError() has to be asked after
    // that line.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString inhalt = utf8.decode(bytes);
    if (utf8.hasError()) return keinText;
    return Werkzeugausgabe::ok(Zeichen::erste(inhalt, leseZeichen));
}

QCoro::Task<Werkzeugausgabe> lies(Index index, Bestaetiger bestaetige, QString roh) {
    // "~" as the other file tools take it; checked is what the kernel reached.
    auto pruefung = pruefeArgument(index, roh);
    const Bescheid b = co_await std::move(pruefung);
    if (const auto* nein = abgelehnt(b)) co_return *nein;
    const GepruefterOrt* o = ort(b);
    // A Fehlgang and a reachable folder without the entry give the same answer.
    if (!o || !o->da())
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Datei fehlt oder ist zu groß (max 20 MB)."));
    auto frage = darfLesen(bestaetige, *o, QStringLiteral("bestaetigung.frage.verstecktLesen"));
    if (!co_await std::move(frage)) co_return Werkzeugausgabe::ok(abgelehntText);
    // The worker gets its own copy of the checked place, and the size and type are looked at again
    // there, as the user may have taken a while to answer.
    auto lesen = imHintergrund([o = *o] { return liesGeprueft(o); });
    co_return co_await std::move(lesen);
}

// Compared with the lowercased suffix, so "NOTIZ.TXT" passes, while a name without a suffix does
// not.
const QStringList& erlaubteEndungen() {
    static const QStringList endungen{
        QStringLiteral("txt"),  QStringLiteral("md"),  QStringLiteral("csv"),
        QStringLiteral("json"), QStringLiteral("log"), QStringLiteral("swift"),
        QStringLiteral("py"),   QStringLiteral("js"),  QStringLiteral("ts"),
        QStringLiteral("html"), QStringLiteral("css"), QStringLiteral("yaml"),
        QStringLiteral("yml"),  QStringLiteral("xml")};
    return endungen;
}

// The whole text or nothing, off the main thread, in the folder that was checked: a new
// file beside the old one, every write and the sync checked, then renamed over it, so a
// full disk leaves the old file whole. The old file's permissions carry over. "" on
// success, else why it failed.
QString schreibeGanz(GepruefterOrt ziel, QByteArray bytes) {
    // Every call below is relative to this descriptor, so renaming the folder during the write
    // cannot send the file elsewhere.
    const int o = ziel.ordnerFd();
    const QByteArray name = QFile::encodeName(ziel.name());
    struct stat alt {};
    const bool vorhanden = ::fstatat(o, name.constData(), &alt, AT_SYMLINK_NOFOLLOW) == 0;
    // Refuses whatever rename would otherwise replace although it is no plain file, for example a
    // link put at the name after the check.
    if (vorhanden && !S_ISREG(alt.st_mode)) return QStringLiteral("Keine gewöhnliche Datei");
    QByteArray neu;
    Deskriptor datei;
    // O_EXCL guarantees that the file is new. Just a name already taken is worth another try; a
    // full disk or missing rights would fail 16 times the same way and are reported at once.
    for (int versuch = 0; versuch < 16 && !datei.offen(); ++versuch) {
        neu = QFile::encodeName(Verzeichnisse::zufallsName(QStringLiteral(".vokami-schreiben-")));
        datei = Deskriptor(::openat(o, neu.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!datei.offen() && errno != EEXIST) return Verzeichnisse::fehlerText(errno);
    }
    if (!datei.offen()) return Verzeichnisse::fehlerText(EEXIST);
    // From here on every failure has to go through this, or the half-written file stays behind.
    // The error number is passed by value before unlinkat runs, so the reason reported is the
    // original one.
    const auto verwerfe = [&](int fehler) {
        ::unlinkat(o, neu.constData(), 0);
        return Verzeichnisse::fehlerText(fehler);
    };
    // Done before the first byte is written. With a umask of 022 the new file starts as 0644; if
    // the old one was 0600, its text would otherwise be readable by others until the change.
    if (vorhanden && ::fchmod(datei.fd(), alt.st_mode & 07777) != 0) return verwerfe(errno);
    // write may take less than asked: of 10,000 bytes it may accept 4,096, and the next pass
    // offers the remaining 5,904. Empty content skips the loop and yields an empty file.
    for (qsizetype geschrieben = 0; geschrieben < bytes.size();) {
        const ssize_t n = ::write(datei.fd(), bytes.constData() + geschrieben,
                                  static_cast<size_t>(bytes.size() - geschrieben));
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno and would repeat for ever, so it is treated as an
        // input/output error.
        if (n <= 0) return verwerfe(n < 0 ? errno : EIO);
        geschrieben += n;
    }
    // The data must be on the disk before the rename; otherwise a crash could leave the name
    // pointing at an incomplete file with the old one gone.
    if (::fsync(datei.fd()) != 0) return verwerfe(errno);
    if (const int fehler = datei.schliesse(); fehler != 0) return verwerfe(fehler);
    // Both names lie in the same folder, so the rename is atomic: a reader sees the old text or
    // the new one, nothing in between.
    if (::renameat(o, neu.constData(), o, name.constData()) != 0) return verwerfe(errno);
    return {};
}

QCoro::Task<Werkzeugausgabe> schreibe(Index index, Bestaetiger bestaetige, QJsonObject a) {
    const QString wert = text(a, "pfad").value_or(QString());
    if (auto nein = Pfadtor::steuerzeichen(wert)) co_return *nein;
    const QString roh = Leerraum::ohneRandBlanks(wert);
    const std::optional<QString> inhalt = text(a, "inhalt");
    if (roh.isEmpty() || !inhalt)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Pfad/Inhalt fehlt."));
    // The entry as named, and the file that will really be written: a link at the end is
    // followed as well.
    const Pfadtor tor(index);
    // For a plain file both answers name the same place. For a link notiz.txt to liste.md, `eb` is
    // the link and `zb` the file, and either one can stop the write.
    const Bescheid eb = tor.pruefe(roh, Zugriff::aendern, false);
    const Bescheid zb = tor.pruefe(roh, Zugriff::aendern, true);
    for (const Bescheid* b : {&eb, &zb})
        if (const auto* nein = abgelehnt(*b)) co_return *nein;
    if (fehlgang(eb) || fehlgang(zb))
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Schreiben fehlgeschlagen: ") +
            Verzeichnisse::fehlerText(fehlgang(eb) ? fehlgang(eb)->fehler : fehlgang(zb)->fehler));
    const GepruefterOrt& eintrag = *ort(eb);
    const GepruefterOrt& ziel = *ort(zb);
    // Asked of the target, since that is what gets written: a link in home that leads out of it is
    // refused.
    if (!Dateipfade::imHeim(ziel.pfad()))
        co_return Werkzeugausgabe::fehler(QStringLiteral("Nur ins Home-Verzeichnis schreiben."));
    // Both names must pass, so notiz.txt cannot serve as a way to write to a linked werkzeug.sh.
    if (!erlaubteEndungen().contains(QFileInfo(eintrag.name()).suffix().toLower()) ||
        !erlaubteEndungen().contains(QFileInfo(ziel.name()).suffix().toLower()))
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Nur Textdateien (txt/md/csv/code …), keine Binärformate."));
    const QString frageText =
        (ziel.da() ? Texte::text(QStringLiteral("bestaetigung.frage.ueberschreiben"))
                   : Texte::text(QStringLiteral("bestaetigung.frage.anlegen")))
            .arg(Dateipfade::kurz(ziel.pfad()));
    Bestaetigungsfrage f(frageText);
    // A mark on either the link or its target is enough to ask even when confirmations are off.
    f.immer = eintrag.fragen() || ziel.fragen();
    auto frage = bestaetige(std::move(f));
    const bool ja = co_await std::move(frage);
    if (!ja)
        co_return Werkzeugausgabe::ok(
            QStringLiteral("Vom Nutzer abgebrochen — nichts geschrieben."));
    // Whatever lies at the name now is replaced only when it is a plain file.
    if (!bleibt(ziel, false)) co_return Werkzeugausgabe::fehler(verschobenText);
    // The copy of `ziel` keeps its folder descriptor usable for as long as the worker writes.
    QFuture<QString> schreiben = QtConcurrent::run(schreibeGanz, ziel, inhalt->toUtf8());
    const QString fehler = co_await schreiben;
    if (!fehler.isEmpty())
        co_return Werkzeugausgabe::fehler(QStringLiteral("Schreiben fehlgeschlagen: ") + fehler);
    co_return Werkzeugausgabe::ok(QStringLiteral("Datei geschrieben: ") +
                                  Dateipfade::kurz(ziel.pfad()) +
                                  QStringLiteral(" (%1 Zeichen).").arg(Zeichen::anzahl(*inhalt)));
}

// The named entry for moving, renaming or trashing (a link at the end stays the link), or
// the refusal when it is missing or changing it would change a protected place.
Bescheid quellEintrag(const Pfadtor& tor, const QString& roh, const QString& fehlschlag) {
    // Turns a Fehlgang and a missing entry into refusals. Callers therefore test abgelehnt() alone
    // and may then dereference ort() directly.
    Bescheid b = tor.pruefe(roh, Zugriff::entfernen, false);
    if (const auto* f = fehlgang(b)) return Werkzeugausgabe::fehler(fehlschlag + f->pfad);
    if (const auto* o = ort(b); o && !o->da())
        return Werkzeugausgabe::fehler(fehlschlag + o->pfad());
    return b;
}

// Where moving to `roh` puts an entry called `name`: into the folder it names (also
// through a link to one), else at that entry itself.
Bescheid zielEintrag(const Pfadtor& tor, const QString& roh, const QString& name) {
    // Asked with the link followed, to see whether the target is a folder. Moving bericht.pdf to
    // ~/Dokumente gives ~/Dokumente/bericht.pdf, and the gate judges that new entry, not just the
    // folder.
    const Bescheid z = tor.pruefe(roh, Zugriff::aendern, true);
    if (const auto* o = ort(z); o && istOrdner(*o)) return tor.darin(*o, name, Zugriff::aendern);
    if (!ort(z)) return z;
    // The target is no folder, so it is checked again without following: the move concerns the
    // entry at that name, not a file it may link to.
    return tor.pruefe(roh, Zugriff::aendern, false);
}

QCoro::Task<Werkzeugausgabe> verschiebe(Index index, Bestaetiger bestaetige, QJsonObject a) {
    const auto q = text(a, "quelle");
    const auto z = text(a, "ziel");
    // A missing value is checked as an empty text; its absence is reported after the loop.
    for (const auto& wert : {q, z})
        if (auto nein = Pfadtor::steuerzeichen(wert.value_or(QString()))) co_return *nein;
    if (!q || !z) co_return Werkzeugausgabe::fehler(QStringLiteral("Quelle/Ziel fehlt."));
    const QString fehlschlag = QStringLiteral("Verschieben fehlgeschlagen: ");
    const Pfadtor tor(index);
    const Bescheid qb = quellEintrag(tor, *q, fehlschlag + QStringLiteral("nicht gefunden: "));
    if (const auto* nein = abgelehnt(qb)) co_return *nein;
    const GepruefterOrt& quelle = *ort(qb);
    // The source has to be resolved first, because its name completes a target that is a folder.
    // The question below can thus show the full final path.
    const Bescheid zb = zielEintrag(tor, *z, quelle.name());
    if (const auto* nein = abgelehnt(zb)) co_return *nein;
    if (const auto* f = fehlgang(zb))
        co_return Werkzeugausgabe::fehler(fehlschlag + Verzeichnisse::fehlerText(f->fehler));
    const GepruefterOrt& ziel = *ort(zb);
    Bestaetigungsfrage f(Texte::text(QStringLiteral("bestaetigung.frage.verschieben"))
                             .arg(Dateipfade::kurz(quelle.pfad()), Dateipfade::kurz(ziel.pfad())));
    f.immer = quelle.fragen() || ziel.fragen();
    auto frage = bestaetige(std::move(f));
    const bool ja = co_await std::move(frage);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    // Both ends are compared, since either folder may have been moved while the question was open.
    // Where the target existed, its entry must still be the same one too.
    if (!bleibt(quelle) || !bleibt(ziel)) co_return Werkzeugausgabe::fehler(verschobenText);
    const QString fehler = Dateiverschiebung::verschiebe(quelle, ziel);
    if (!fehler.isEmpty()) co_return Werkzeugausgabe::fehler(fehlschlag + fehler);
    co_return Werkzeugausgabe::ok(QStringLiteral("Verschoben nach ") + ziel.pfad() + u'.');
}

QCoro::Task<Werkzeugausgabe> benenneUm(Index index, Bestaetiger bestaetige, QJsonObject a) {
    const auto p = text(a, "pfad");
    const QString wert = text(a, "neuer_name").value_or(QString());
    for (const QString& w : {p.value_or(QString()), wert})
        if (auto nein = Pfadtor::steuerzeichen(w)) co_return *nein;
    const QString neu = Leerraum::ohneRandBlanks(wert);
    if (!p || neu.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Pfad/Name fehlt."));
    // A name, not a path: the item stays in its folder.
    if (neu.contains(u'/') || neu == QLatin1String(".") || neu == QLatin1String(".."))
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Ungültiger Name: nur ein Dateiname, kein Pfad."));
    const QString fehlschlag = QStringLiteral("Umbenennen fehlgeschlagen: ");
    const Pfadtor tor(index);
    const Bescheid qb = quellEintrag(tor, *p, fehlschlag + QStringLiteral("nicht gefunden: "));
    if (const auto* nein = abgelehnt(qb)) co_return *nein;
    const GepruefterOrt& quelle = *ort(qb);
    // The gate judges the new name as an entry of the source's own folder, so a rename cannot
    // create a name it would refuse.
    const Bescheid zb = tor.daneben(quelle, neu, Zugriff::aendern);
    if (const auto* nein = abgelehnt(zb)) co_return *nein;
    if (const auto* f = fehlgang(zb))
        co_return Werkzeugausgabe::fehler(fehlschlag + Verzeichnisse::fehlerText(f->fehler));
    const GepruefterOrt& ziel = *ort(zb);
    Bestaetigungsfrage f(Texte::text(QStringLiteral("bestaetigung.frage.umbenennen"))
                             .arg(Dateipfade::kurz(quelle.pfad()), neu));
    f.immer = quelle.fragen() || ziel.fragen();
    auto frage = bestaetige(std::move(f));
    const bool ja = co_await std::move(frage);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    // Source and target share their folder, so checking the source covers the folder of both.
    if (!bleibt(quelle)) co_return Werkzeugausgabe::fehler(verschobenText);
    const QString fehler = Dateiverschiebung::verschiebe(quelle, ziel);
    if (!fehler.isEmpty()) co_return Werkzeugausgabe::fehler(fehlschlag + fehler);
    co_return Werkzeugausgabe::ok(QStringLiteral("Umbenannt in ") + neu + u'.');
}

QCoro::Task<Werkzeugausgabe> papierkorb(Index index, Bestaetiger bestaetige, QJsonObject a) {
    const auto p = text(a, "pfad");
    if (auto nein = Pfadtor::steuerzeichen(p.value_or(QString()))) co_return *nein;
    if (!p) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Pfad."));
    const Pfadtor tor(index);
    const Bescheid b = quellEintrag(tor, *p, QStringLiteral("Nicht gefunden: "));
    if (const auto* nein = abgelehnt(b)) co_return *nein;
    const GepruefterOrt& eintrag = *ort(b);
    // The question is put before a trash is looked for, so a "no" leaves without Papierkorb being
    // touched.
    Bestaetigungsfrage f(Texte::text(QStringLiteral("bestaetigung.frage.papierkorb"))
                             .arg(Dateipfade::kurz(eintrag.pfad())));
    f.immer = eintrag.fragen();
    auto frage = bestaetige(std::move(f));
    const bool ja = co_await std::move(frage);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    if (!bleibt(eintrag)) co_return Werkzeugausgabe::fehler(verschobenText);
    const QString fehlschlag = QStringLiteral("Papierkorb fehlgeschlagen: ");
    QString fehler;
    // A trash that is or lies in a protected place is none, by what its folders are.
    std::optional<Werkzeugausgabe> sperre;
    const std::optional<Papierkorb> korb = Papierkorb::fuer(
        eintrag,
        [&](int ordner) {
            // Each call overwrites `sperre`, so after fuer() it holds the verdict on the last
            // folder asked about.
            sperre = tor.ordnerSperre(ordner);
            return sperre.has_value();
        },
        fehler);
    // Comes before the test of `korb`, so that the gate's own reason is given instead of the
    // general failure.
    if (sperre) co_return *sperre;
    if (!korb) co_return Werkzeugausgabe::fehler(fehlschlag + fehler);
    fehler = korb->nimmAuf(eintrag);
    if (!fehler.isEmpty()) co_return Werkzeugausgabe::fehler(fehlschlag + fehler);
    co_return Werkzeugausgabe::ok(zitat(eintrag.name()) + QStringLiteral(" in den Papierkorb."));
}

} // namespace

// Like the factories below, this binds a specification to a lambda that holds copies. The lambda
// is no coroutine: it calls one whose parameters are taken by value, so a running call does not
// depend on the tool object staying alive.
Werkzeug imFinderOeffnen(Oeffner oeffner, Bestaetiger bestaetige, Index index) {
    return baue(Werkzeuge::finderOeffnenSpec(), [index, oeffner, bestaetige](QJsonObject a) {
        return oeffne(index, oeffner, bestaetige, std::move(a));
    });
}

Werkzeug dateiPapierkorb(Bestaetiger bestaetige, Index index) {
    return baue(Werkzeuge::dateiPapierkorbSpec(), [index, bestaetige](QJsonObject a) {
        return papierkorb(index, bestaetige, std::move(a));
    });
}

// Without `speicher` there are no aliases, and the search still works with folder words and paths.
Werkzeug dateiSuchen(std::shared_ptr<Speicher> speicher, Bestaetiger bestaetige, Index index) {
    return baue(Werkzeuge::dateiSuchenSpec(), [index, speicher, bestaetige](QJsonObject a) {
        // The aliases as they stand now, read on the main thread.
        QList<PfadAlias> aliase;
        if (speicher) aliase = Einstellungen(speicher).lies(Einst::verzeichnisAliase);
        // Missing arguments become empty texts: an empty name is refused by suche(), an empty
        // folder means home.
        return suche(index, bestaetige, text(a, "name").value_or(QString()),
                     text(a, "ordner").value_or(QString()), aliase);
    });
}

Werkzeug ordnerListen(Bestaetiger bestaetige, Index index) {
    return baue(Werkzeuge::ordnerListenSpec(), [index, bestaetige](QJsonObject a) {
        // A missing path arrives as an empty text and gets the "Kein Pfad." error from
        // pruefeArgument.
        return liste(index, bestaetige, text(a, "pfad").value_or(QString()));
    });
}

Werkzeug dateiLesen(Bestaetiger bestaetige, Index index) {
    return baue(Werkzeuge::dateiLesenSpec(), [index, bestaetige](QJsonObject a) {
        return lies(index, bestaetige, text(a, "pfad").value_or(QString()));
    });
}

// The arguments are passed on whole, because schreibe() must tell a missing content from a text it
// was given.
Werkzeug dateiSchreiben(Bestaetiger bestaetige, Index index) {
    return baue(Werkzeuge::dateiSchreibenSpec(), [index, bestaetige](QJsonObject a) {
        return schreibe(index, bestaetige, std::move(a));
    });
}

Werkzeug dateiVerschieben(Bestaetiger bestaetige, Index index) {
    return baue(Werkzeuge::dateiVerschiebenSpec(), [index, bestaetige](QJsonObject a) {
        return verschiebe(index, bestaetige, std::move(a));
    });
}

Werkzeug dateiUmbenennen(Bestaetiger bestaetige, Index index) {
    return baue(Werkzeuge::dateiUmbenennenSpec(), [index, bestaetige](QJsonObject a) {
        return benenneUm(index, bestaetige, std::move(a));
    });
}

} // namespace DateiWerkzeuge
