/*
 * Builds the file, calendar and shortcut tools of an agent by pairing a spec from Werkzeuge with a
 * handler that takes JSON arguments and returns a Werkzeugausgabe. Handlers that change something
 * check their arguments first, then ask the user through a Bestaetiger, and act only after a yes.
 * Directory walks, file reads and writes and calendar calls run on QtConcurrent threads while the
 * calling coroutine waits. Paths are expanded and resolved before they are compared with the
 * protected places, so that the check and the action mean the same file. A refusal by the user is
 * reported as an ok result with a text, not as an error.
 */
#include "Vokami/Agent/MacWerkzeuge.h"

#include "Plattform/Kalender.h"
#include "Plattform/Pdf/PdfText.h"
#include "Plattform/Unix/Dateiverschiebung.h"
#include "Vokami/Agent/Dateipfade.h"
#include "Vokami/Agent/SystemWerkzeuge.h"
#include "Vokami/Agent/Werkzeugbau.h"
#include "VokamiCore/Agent/IsoDatum.h"
#include "VokamiCore/Agent/Werkzeuge.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/PfadAlias.h"
#include "VokamiCore/Grundlagen/Leerraum.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"
#include "VokamiCore/Grundlagen/Zeichen.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QLocale>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MacWerkzeuge {
namespace {

// Bounds on the work of one call. The two entry limits count everything a walk visits, not what it
// finds, so a search for a rare name in a huge tree still ends.
constexpr int suchEintraege = 200'000;
constexpr int suchTreffer = 30;
constexpr int namensSuchEintraege = 120'000;
constexpr int listenEintraege = 80;
// Upper bound for any file that is read, in practice for PDFs, since other files must also pass
// the smaller textGroesse. The refusal text in lies names 20 MB and has to change along with this
// value.
constexpr qint64 leseGroesse = 20'000'000;
constexpr qint64 textGroesse = 500'000;
constexpr qsizetype leseZeichen = 8000;
constexpr int pdfSeiten = 50;

using Werkzeugbau::baue;
using Werkzeugbau::text;
using Werkzeugbau::zitat;

// Expanded and resolved as the kernel does; a last component that is a link stays the
// link (moving or trashing it moves the link).
QString aufloesen(const QString& pfad) {
    return Dateipfade::eintrag(Dateipfade::expandiere(pfad));
}

// Common start of both refusals below, which add only whether reading or changing was denied.
const QString geschuetztOrt = QStringLiteral(
    "Geschützter Ort (Schlüssel, Passwörter, Autostart oder Vokamis eigene Dateien)");

Werkzeugausgabe nichtLesen() {
    return Werkzeugausgabe::fehler(geschuetztOrt + QStringLiteral(" — wird nicht gelesen."));
}

Werkzeugausgabe nichtAendern() {
    return Werkzeugausgabe::fehler(geschuetztOrt + QStringLiteral(" — wird nicht verändert."));
}

// QFileInfo::exists follows links and is false for a link whose target is gone. The second test
// keeps such a link visible, so that it can still be put in the trash.
bool da(const QString& pfad) {
    const QFileInfo i(pfad);
    return i.exists() || i.isSymLink();
}

// Whether the folder can be opened; errno of the failure in `fehler`.
bool oeffnet(const QString& ordner, int& fehler) {
    DIR* d = ::opendir(QFile::encodeName(ordner).constData());
    if (!d) {
        // Saved at once, since a later library call may overwrite errno. On success `fehler` keeps
        // the value the caller gave it.
        fehler = errno;
        return false;
    }
    ::closedir(d);
    return true;
}

// The folder words: the user's XDG folders by English and German word or by their own
// (possibly localised) name, the whole disk, or the home folder.
std::optional<QString> ordnerWort(const QString& wort) {
    // An empty word means the home folder, so a search without a folder argument starts there.
    const QString w = Leerraum::ohneRandBlanks(wort).toLower();
    if (w.isEmpty() || w == QLatin1String("home")) return Dateipfade::heim();
    static const QStringList platte{QStringLiteral("/"),          QStringLiteral("platte"),
                                    QStringLiteral("festplatte"), QStringLiteral("disk"),
                                    QStringLiteral("überall"),    QStringLiteral("everywhere")};
    // Matches the whole word only: "/" gives the root, while "/etc" falls through and is handled
    // as a path by suchOrdner.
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
    // The folder's own name is compared too: with a download folder at /home/x/Descargas the word
    // "descargas" finds it, although it is not in the list.
    for (const auto& o : orte) {
        const QString pfad = QStandardPaths::writableLocation(o.ort);
        if (o.woerter.contains(w) || QFileInfo(pfad).fileName().toLower() == w) return pfad;
    }
    return std::nullopt;
}

// Turns the folder argument into a start path. The order decides: folder words first, then the
// user's aliases, then an absolute path. Anything else falls back to the home folder instead of
// failing.
QString suchOrdner(const QString& ordner, const QList<PfadAlias>& aliase) {
    if (auto o = ordnerWort(ordner)) return *o;
    QString wert = ordner;
    // mid(1) drops only the tilde and keeps the slash: "~/Projekte" becomes the home path plus
    // "/Projekte".
    if (wert.startsWith(QLatin1String("~/"))) wert = Dateipfade::heim() + wert.mid(1);
    if (auto alias = PfadAlias::loese(wert, aliase, Dateipfade::heim())) return *alias;
    if (wert.startsWith(u'/')) return wert;
    return Dateipfade::heim();
}

// Runs on a worker thread, so the arguments come by value and the aliases were read beforehand.
// The match is a case-insensitive substring test on the file name alone, not on the path.
Werkzeugausgabe suche(QString name, QString ordner, QList<PfadAlias> aliase) {
    const QString gesucht = Leerraum::ohneRandBlanks(name);
    if (gesucht.isEmpty()) return Werkzeugausgabe::fehler(QStringLiteral("Kein Suchname."));
    const QString wurzel = suchOrdner(ordner, aliase);
    int fehler = 0;
    // If the path is no folder, oeffnet is not called and `fehler` stays 0, which leads to the
    // general message. Only a failed opendir with EACCES or EPERM is reported as missing rights.
    if (!QFileInfo(wurzel).isDir() || !oeffnet(wurzel, fehler)) {
        if (fehler == EACCES || fehler == EPERM)
            return Werkzeugausgabe::fehler(QStringLiteral("Kein Zugriff auf ") + wurzel +
                                           QStringLiteral(". Vokami darf diesen Ordner nicht lesen "
                                                          "(fehlende Leserechte)."));
        return Werkzeugausgabe::fehler(QStringLiteral("Ordner nicht lesbar: ") + wurzel);
    }
    const QString klein = gesucht.toLower();
    QStringList treffer;
    // Without QDir::Hidden dot entries are left out, and without FollowSymlinks links to folders
    // are listed but not entered, so a link that points upwards cannot make the walk circle.
    // QDir::System keeps broken links in the result.
    QDirIterator it(wurzel, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    // Stops at whichever comes first: the end of the tree, 200,000 visited entries or 30 hits.
    for (int gezaehlt = 0; it.hasNext() && gezaehlt < suchEintraege; ++gezaehlt) {
        const QString pfad = it.next();
        if (it.fileName().toLower().contains(klein)) {
            treffer << pfad;
            if (treffer.size() >= suchTreffer) break;
        }
    }
    // No hit is a valid answer, not an error; the start folder is named so that the reader sees
    // where the search took place.
    if (treffer.isEmpty())
        return Werkzeugausgabe::ok(QStringLiteral("Keine Treffer für ") + zitat(gesucht) +
                                   QStringLiteral(" in ") + wurzel + u'.');
    return Werkzeugausgabe::ok(treffer.join(u'\n'));
}

// Lists one level of a folder. The path is resolved through links first, so the tests and the
// listing below all refer to the real folder.
Werkzeugausgabe liste(QString roh) {
    const QString pfad = Leerraum::ohneRandBlanks(roh);
    if (pfad.isEmpty()) return Werkzeugausgabe::fehler(QStringLiteral("Kein Pfad."));
    const QString ordner = Dateipfade::kanonisch(Dateipfade::expandiere(pfad));
    if (!QFileInfo(ordner).isDir())
        return Werkzeugausgabe::fehler(QStringLiteral("Ordner nicht gefunden: ") + ordner);
    int fehler = 0;
    // Asked separately because QDir::entryList returns an empty list for an unreadable folder,
    // which would otherwise be reported as an empty one.
    if (!oeffnet(ordner, fehler))
        return Werkzeugausgabe::fehler(QStringLiteral("Ordner nicht lesbar."));
    QStringList namen = QDir(ordner).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort);
    // A folder that holds nothing but dot names therefore counts as empty.
    namen.removeIf([](const QString& n) { return n.startsWith(u'.'); });
    if (namen.isEmpty()) return Werkzeugausgabe::ok(QStringLiteral("Der Ordner ist leer."));
    // Code point order, no locale: capitals first.
    std::sort(namen.begin(), namen.end(),
              [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    QStringList zeilen;
    // Cut after sorting, so a folder with 200 entries shows the first 80 by name and not a random
    // 80. isDir follows links, which gives a link to a folder the folder sign.
    for (const QString& n : namen.mid(0, listenEintraege))
        zeilen << (QFileInfo(ordner + u'/' + n).isDir() ? QStringLiteral("📁 ")
                                                        : QStringLiteral("📄 ")) +
                      n;
    return Werkzeugausgabe::ok(zeilen.join(u'\n'));
}

// An entry below `ab` named `name` (any case): the first folder, else the first file.
std::optional<QString> sucheNachName(QString name, QString ab) {
    int fehler = 0;
    // An unreadable start folder gives the same result as no match.
    if (!oeffnet(ab, fehler)) return std::nullopt;
    const QString klein = name.toLower();
    std::optional<QString> datei;
    QDirIterator it(ab, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    for (int gezaehlt = 0; it.hasNext() && gezaehlt < namensSuchEintraege; ++gezaehlt) {
        const QString pfad = it.next();
        // The whole name must be equal apart from case, unlike in suche, where a part of it is
        // enough.
        if (it.fileName().toLower() != klein) continue;
        // A folder ends the walk at once, a file is only remembered. With a file "Bilder" at entry
        // 10 and a folder "Bilder" at entry 500 the folder wins; if the limit or the end comes
        // first, the file is returned.
        if (it.fileInfo().isDir()) return pfad;
        if (!datei) datei = pfad;
    }
    return datei;
}

// Opens a path with the given opener. If nothing exists there, it looks for the last path
// component anywhere below the home folder and opens that instead.
QCoro::Task<Werkzeugausgabe> oeffne(Oeffner oeffner, QJsonObject a) {
    const QString roh = Leerraum::ohneRandBlanks(text(a, "pfad").value_or(QString()));
    if (roh.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Pfad."));
    QString pfad = aufloesen(roh);
    // exists follows links, so a link without a target also leads to the search by name.
    if (!QFileInfo::exists(pfad)) {
        const QString name = QFileInfo(pfad).fileName();
        // Only the name is searched for: a missing /home/x/alt/Rechnung.pdf can be found as
        // /home/x/neu/Rechnung.pdf. The walk may visit 120,000 entries, hence the worker thread;
        // co_await gives the thread back meanwhile.
        QFuture<std::optional<QString>> zukunft =
            QtConcurrent::run(sucheNachName, name, Dateipfade::heim());
        const std::optional<QString> gefunden = co_await zukunft;
        if (!gefunden)
            co_return Werkzeugausgabe::fehler(
                zitat(name) + QStringLiteral(" nicht gefunden — auch nicht per Suche im "
                                             "Home-Verzeichnis."));
        pfad = *gefunden;
    }
    // An empty opener is treated like one that reports failure, since calling an empty
    // std::function would throw.
    if (!oeffner || !oeffner(QUrl::fromLocalFile(pfad)))
        co_return Werkzeugausgabe::fehler(QStringLiteral("Konnte nicht öffnen."));
    // Names the path actually opened, which after a search differs from the one asked for.
    co_return Werkzeugausgabe::ok(QStringLiteral("Geöffnet: ") + pfad);
}

// Returns the start of a text file or PDF, at most 8000 characters. It takes the resolved path for
// the check, the size test and the reading, so a link is judged by the file it leads to.
Werkzeugausgabe lies(QString roh) {
    const QString pfad = Leerraum::ohneRandBlanks(roh);
    if (pfad.isEmpty()) return Werkzeugausgabe::fehler(QStringLiteral("Kein Pfad."));
    // "~" as the other file tools take it, then resolved before the check.
    const QString echt = Dateipfade::kanonisch(Dateipfade::expandiere(pfad));
    if (Dateipfade::geschuetzt(echt)) return nichtLesen();
    const QFileInfo info(echt);
    // A missing file and one above 20,000,000 bytes share one message. A folder can pass here, and
    // without a pdf suffix it is refused by isFile further down.
    if (!info.exists() || info.size() > leseGroesse)
        return Werkzeugausgabe::fehler(QStringLiteral("Datei fehlt oder ist zu groß (max 20 MB)."));
    if (info.suffix().toLower() == QLatin1String("pdf")) {
        // The limits of 50 pages and 8000 characters are handed to the PDF reader, and the text is
        // cut once more after trimming.
        const std::optional<QString> seiten = PdfText::lies(echt, pdfSeiten, leseZeichen);
        if (!seiten) return Werkzeugausgabe::fehler(QStringLiteral("PDF nicht lesbar."));
        const QString t = seiten->trimmed();
        // Pages without any text are reported as an error, so that an empty answer is not taken
        // for an empty document.
        if (t.isEmpty())
            return Werkzeugausgabe::fehler(
                QStringLiteral("PDF hat keinen Textlayer (vermutlich ein Scan) — nicht lesbar."));
        return Werkzeugausgabe::ok(Zeichen::erste(t, leseZeichen));
    }
    const QString keinText =
        QStringLiteral("Keine lesbare Textdatei (Binärformat wird nicht unterstützt).");
    QFile f(echt);
    // The tighter limit for everything that is not a PDF: a log of 3,000,000 bytes passes the
    // first size test and is refused here, before any of it is loaded.
    if (info.size() > textGroesse || !info.isFile() || !f.open(QIODevice::ReadOnly))
        return Werkzeugausgabe::fehler(keinText);
    const QByteArray bytes = f.readAll();
    // Stateless makes a sequence cut off at the end of the data an error; otherwise the decoder
    // would hold it back and wait for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Must be a QString and not auto: decode returns an object that converts only when it is
    // assigned, and hasError below would otherwise be asked before any byte was decoded.
    const QString inhalt = utf8.decode(bytes);
    // Invalid UTF-8 is the test for binary content, so text in another encoding such as Latin-1
    // with umlauts is refused too.
    if (utf8.hasError()) return Werkzeugausgabe::fehler(keinText);
    return Werkzeugausgabe::ok(Zeichen::erste(inhalt, leseZeichen));
}

// Compared with a lowered QFileInfo::suffix, which is the part after the last dot: "Notiz.TXT"
// passes, "a.txt.bin" and a name without a dot do not. New entries must be lower case and have no
// dot.
const QStringList& erlaubteEndungen() {
    static const QStringList endungen{
        QStringLiteral("txt"),  QStringLiteral("md"),  QStringLiteral("csv"),
        QStringLiteral("json"), QStringLiteral("log"), QStringLiteral("swift"),
        QStringLiteral("py"),   QStringLiteral("js"),  QStringLiteral("ts"),
        QStringLiteral("html"), QStringLiteral("css"), QStringLiteral("yaml"),
        QStringLiteral("yml"),  QStringLiteral("xml")};
    return endungen;
}

// The whole text or nothing, off the main thread: a full disk leaves the old file whole. A
// file keeps its mode; a new one gets what the usual umask gives. "" on success, else why.
QString schreibeGanz(QString pfad, QByteArray bytes) {
    struct stat info {};
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
    // st_mode 0100600 becomes 0600. If stat fails, as for a new file, the mode is 0644.
    const mode_t modus = ::stat(QFile::encodeName(pfad).constData(), &info) == 0
                             ? mode_t(info.st_mode & 07777)
                             : mode_t(0644);
    return SichereDatei::ersetze(pfad, bytes, modus);
}

// Creates or overwrites a text file. All checks come before the question, so the user is asked
// only about a write that is allowed.
QCoro::Task<Werkzeugausgabe> schreibe(Bestaetiger bestaetige, QJsonObject a) {
    const QString roh = Leerraum::ohneRandBlanks(text(a, "pfad").value_or(QString()));
    const std::optional<QString> inhalt = text(a, "inhalt");
    if (roh.isEmpty() || !inhalt)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Pfad/Inhalt fehlt."));
    const QString ziel = aufloesen(roh);
    // The file that will really be written: a link at the end is followed as well.
    const QString echt = Dateipfade::kanonisch(ziel);
    // Both forms are checked: a link may itself lie at a protected place, or it may lead to one.
    if (Dateipfade::geschuetzt(ziel) || Dateipfade::geschuetzt(echt)) co_return nichtAendern();
    // The resolved path decides, so a link inside the home folder that points out of it is
    // refused.
    if (!Dateipfade::imHeim(echt))
        co_return Werkzeugausgabe::fehler(QStringLiteral("Nur ins Home-Verzeichnis schreiben."));
    // Again both forms: a link named notiz.txt must not lead to a file with another kind of
    // suffix, nor the other way round.
    if (!erlaubteEndungen().contains(QFileInfo(ziel).suffix().toLower()) ||
        !erlaubteEndungen().contains(QFileInfo(echt).suffix().toLower()))
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Nur Textdateien (txt/md/csv/code …), keine Binärformate."));
    // Settles the wording of the question, so that the user learns whether existing content will
    // be replaced. It shows the resolved path, not the link.
    const bool neu = !QFileInfo::exists(echt);
    const QString frageText =
        (neu ? QStringLiteral("Neue Datei anlegen: ") : QStringLiteral("Datei überschreiben: ")) +
        zitat(Dateipfade::kurz(echt)) + u'?';
    auto frage = bestaetige(Bestaetigungsfrage(frageText));
    const bool ja = co_await std::move(frage);
    if (!ja)
        co_return Werkzeugausgabe::ok(
            QStringLiteral("Vom Nutzer abgebrochen — nichts geschrieben."));
    // The resolved path is written, so a link that was named stays a link and its target gets the
    // new content.
    QFuture<QString> schreiben = QtConcurrent::run(schreibeGanz, echt, inhalt->toUtf8());
    const QString fehler = co_await schreiben;
    if (!fehler.isEmpty())
        co_return Werkzeugausgabe::fehler(QStringLiteral("Schreiben fehlgeschlagen: ") + fehler);
    co_return Werkzeugausgabe::ok(QStringLiteral("Datei geschrieben: ") + Dateipfade::kurz(echt) +
                                  QStringLiteral(" (%1 Zeichen).").arg(Zeichen::anzahl(*inhalt)));
}

// Moves an entry after asking. The destination may be a full path or an existing folder; for a
// folder the source's file name is appended.
QCoro::Task<Werkzeugausgabe> verschiebe(Bestaetiger bestaetige, QJsonObject a) {
    const auto q = text(a, "quelle");
    const auto z = text(a, "ziel");
    if (!q || !z) co_return Werkzeugausgabe::fehler(QStringLiteral("Quelle/Ziel fehlt."));
    const QString quelle = aufloesen(*q);
    // Not const, as a folder is extended below: /home/x/a.txt moved to /home/x/Dokumente ends as
    // /home/x/Dokumente/a.txt.
    QString ziel = aufloesen(*z);
    // Into a folder (also through a link to one): where the kernel will put it.
    if (QFileInfo(ziel).isDir())
        ziel =
            Dateipfade::eintrag(Dateipfade::kanonisch(ziel) + u'/' + QFileInfo(quelle).fileName());
    // Stands after the destination has been completed; before that only the folder would be
    // checked and not the name the item gets in it.
    if (Dateipfade::beruehrtGeschuetztes(quelle) || Dateipfade::geschuetzt(ziel))
        co_return nichtAendern();
    auto frage =
        bestaetige(Bestaetigungsfrage(QStringLiteral("Verschieben: ") + Dateipfade::kurz(quelle) +
                                      QStringLiteral(" → ") + Dateipfade::kurz(ziel) + u'?'));
    const bool ja = co_await std::move(frage);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    // An empty string means success, otherwise it holds the reason.
    const QString fehler = Dateiverschiebung::verschiebe(quelle, ziel);
    if (!fehler.isEmpty())
        co_return Werkzeugausgabe::fehler(QStringLiteral("Verschieben fehlgeschlagen: ") + fehler);
    co_return Werkzeugausgabe::ok(QStringLiteral("Verschoben nach ") + ziel + u'.');
}

// Renaming is a move within the same folder and uses the same Dateiverschiebung call as
// verschiebe.
QCoro::Task<Werkzeugausgabe> benenneUm(Bestaetiger bestaetige, QJsonObject a) {
    const auto p = text(a, "pfad");
    // Blanks at the edges are dropped before the empty test, so a name made of blanks only is
    // refused.
    const QString name = Leerraum::ohneRandBlanks(text(a, "neuer_name").value_or(QString()));
    if (!p || name.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Pfad/Name fehlt."));
    // A name, not a path: the item stays in its folder.
    if (name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String(".."))
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Ungültiger Name: nur ein Dateiname, kein Pfad."));
    const QString quelle = aufloesen(*p);
    const QString ziel = QFileInfo(quelle).absolutePath() + u'/' + name;
    // The new path is checked as well, so an ordinary file cannot be given the name of a protected
    // place.
    if (Dateipfade::beruehrtGeschuetztes(quelle) || Dateipfade::geschuetzt(ziel))
        co_return nichtAendern();
    auto frage =
        bestaetige(Bestaetigungsfrage(QStringLiteral("Umbenennen: ") + Dateipfade::kurz(quelle) +
                                      QStringLiteral(" → ") + name + u'?'));
    const bool ja = co_await std::move(frage);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    const QString fehler = Dateiverschiebung::verschiebe(quelle, ziel);
    if (!fehler.isEmpty())
        co_return Werkzeugausgabe::fehler(QStringLiteral("Umbenennen fehlgeschlagen: ") + fehler);
    co_return Werkzeugausgabe::ok(QStringLiteral("Umbenannt in ") + name + u'.');
}

// Works on the unresolved last component: for a link, the link goes to the trash and its target
// stays.
QCoro::Task<Werkzeugausgabe> papierkorb(Bestaetiger bestaetige, QJsonObject a) {
    const auto p = text(a, "pfad");
    if (!p) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Pfad."));
    const QString pfad = aufloesen(*p);
    // Tested before the protection check, so a missing path is reported as missing.
    if (!da(pfad)) co_return Werkzeugausgabe::fehler(QStringLiteral("Nicht gefunden: ") + pfad);
    if (Dateipfade::beruehrtGeschuetztes(pfad)) co_return nichtAendern();
    const QString name = QFileInfo(pfad).fileName();
    auto frage = bestaetige(Bestaetigungsfrage(QStringLiteral("In den Papierkorb: ") +
                                               zitat(Dateipfade::kurz(pfad)) + u'?'));
    const bool ja = co_await std::move(frage);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    QFile datei(pfad);
    if (!datei.moveToTrash())
        co_return Werkzeugausgabe::fehler(QStringLiteral("Papierkorb fehlgeschlagen: ") +
                                          datei.errorString());
    co_return Werkzeugausgabe::ok(zitat(name) + QStringLiteral(" in den Papierkorb."));
}

constexpr int tageStandard = 7;
constexpr int tageHoechstens = 30;
constexpr int termineHoechstens = 30;
constexpr int dauerStandard = 60;
// Passed on as milliseconds. The message for an expired run in kurzbefehlAus says 60 s in plain
// text and has to follow a change here.
constexpr int kurzbefehlFristMs = 60'000;
constexpr qsizetype kurzbefehlZeichen = 4000;

// An integer argument; any other type counts as missing.
std::optional<qint64> ganzzahl(const QJsonObject& a, const char* schluessel) {
    const QJsonValue v = a.value(QLatin1String(schluessel));
    // JSON has one number type and Qt calls it double, whole numbers included. The text "7" is not
    // a number and counts as missing.
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    // Refuses fractions: 2.5 becomes 2 when cast, which is unequal, so the result is nullopt and
    // callers use their default; 3.0 passes as 3.
    if (d != static_cast<double>(static_cast<qint64>(d))) return std::nullopt;
    return static_cast<qint64>(d);
}

// Date in long form for the question, where the user should recognise the day; the confirmation
// afterwards uses kurzesDatum.
QString langesDatum(const QDateTime& d) {
    const QLocale l;
    return l.toString(d.date(), QLocale::LongFormat) + u' ' +
           l.toString(d.time(), QLocale::ShortFormat);
}

QString kurzesDatum(const QDateTime& d) {
    const QLocale l;
    return l.toString(d.date(), QLocale::ShortFormat) + u' ' +
           l.toString(d.time(), QLocale::ShortFormat);
}

// Runs f on a pool thread and resumes with its result. T has to be given and must be exactly what
// f returns, as QFuture<T> does not convert. Callers capture by value, since f runs on another
// thread.
template <typename T, typename F> QCoro::Task<T> imFaden(F f) {
    QFuture<T> zukunft = QtConcurrent::run(std::move(f));
    co_return co_await zukunft;
}

// Lists the coming appointments. It only reads, so there is no question to the user.
QCoro::Task<Werkzeugausgabe> termine(std::shared_ptr<Kalender> kalender, QJsonObject a) {
    // Missing or fractional input gives 7 days, and the range is then forced to 1 to 30: 0 becomes
    // 1 and 90 becomes 30.
    const int tage = static_cast<int>(
        std::clamp<qint64>(ganzzahl(a, "tage").value_or(tageStandard), 1, tageHoechstens));
    const QDateTime jetzt = QDateTime::currentDateTime();
    // Days are counted as 24 hours from this moment, not up to midnight: 7 days are 604,800
    // seconds.
    const QDateTime bis = jetzt.addSecs(qint64{tage} * 86'400);
    // The captured shared_ptr keeps the calendar alive until the worker is done with it.
    auto lesen = imFaden<std::optional<QList<Termin>>>(
        [kalender, jetzt, bis] { return kalender->termine(jetzt, bis); });
    const std::optional<QList<Termin>> liste = co_await std::move(lesen);
    // No list at all means no access; an empty list means access but no appointments. The two must
    // stay apart.
    if (!liste)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Kalender-Zugriff nicht erteilt."));
    if (liste->isEmpty())
        co_return Werkzeugausgabe::ok(
            QStringLiteral("Keine Termine in den nächsten %1 Tagen.").arg(tage));
    QStringList zeilen;
    const QLocale l;
    // Takes the first 30 in the order the calendar delivers them; nothing is sorted here.
    for (const Termin& t : liste->mid(0, termineHoechstens))
        zeilen << l.toString(t.start.toLocalTime(), QStringLiteral("ddd dd.MM. HH:mm")) +
                      QStringLiteral(" — ") +
                      (t.titel.isEmpty() ? QStringLiteral("(ohne Titel)") : t.titel);
    co_return Werkzeugausgabe::ok(zeilen.join(u'\n'));
}

QCoro::Task<Werkzeugausgabe> terminNeu(Bestaetiger bestaetige, std::shared_ptr<Kalender> kalender,
                                       QJsonObject a) {
    const auto titel = text(a, "titel");
    const auto startText = text(a, "start");
    // Without a start text nothing is parsed; a missing and an unreadable start end in the same
    // error.
    const std::optional<QDateTime> start =
        startText ? IsoDatum::lies(*startText) : std::optional<QDateTime>();
    if (!titel || !start)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Titel/Startzeit unklar."));
    // Default 60 minutes, limited to 5 up to 1440, a full day: 2 becomes 5 and 3000 becomes 1440.
    const int minuten = static_cast<int>(
        std::clamp<qint64>(ganzzahl(a, "dauer_minuten").value_or(dauerStandard), 5, 1440));
    // Shows the limited duration, so the user agrees to the value that will be stored.
    auto frage = bestaetige(Bestaetigungsfrage(QStringLiteral("Termin anlegen: ") + zitat(*titel) +
                                               QStringLiteral(" am ") + langesDatum(*start) +
                                               QStringLiteral(" (%1 Min)?").arg(minuten)));
    const bool ja = co_await std::move(frage);
    if (!ja)
        co_return Werkzeugausgabe::ok(
            QStringLiteral("Vom Nutzer abgebrochen — kein Termin angelegt."));
    const QDateTime beginn = *start;
    const QString t = *titel;
    auto anlegen = imFaden<Kalender::Ergebnis>([kalender, t, beginn, minuten] {
        // The end is derived from the start: 90 minutes add 5400 seconds.
        return kalender->legeTerminAn(t, beginn, beginn.addSecs(qint64{minuten} * 60));
    });
    const Kalender::Ergebnis e = co_await std::move(anlegen);
    // The two failure values get their own messages; any other result is taken as success.
    if (e == Kalender::Ergebnis::keinZugang)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Kalender-Zugriff nicht erteilt."));
    if (e == Kalender::Ergebnis::fehlgeschlagen)
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Termin konnte nicht gespeichert werden."));
    co_return Werkzeugausgabe::ok(QStringLiteral("Termin angelegt: ") + zitat(t) +
                                  QStringLiteral(" am ") + kurzesDatum(beginn) +
                                  QStringLiteral(" (%1 Min).").arg(minuten));
}

QCoro::Task<Werkzeugausgabe> aufgabeNeu(Bestaetiger bestaetige, std::shared_ptr<Kalender> kalender,
                                        QJsonObject a) {
    const QString titel = text(a, "titel").value_or(QString());
    if (titel.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Titel."));
    auto frage = bestaetige(
        Bestaetigungsfrage(QStringLiteral("Erinnerung anlegen: ") + zitat(titel) + u'?'));
    const bool ja = co_await std::move(frage);
    if (!ja)
        co_return Werkzeugausgabe::ok(
            QStringLiteral("Vom Nutzer abgebrochen — keine Erinnerung angelegt."));
    const std::optional<QDateTime> faellig = IsoDatum::lies(text(a, "faellig").value_or(QString()));
    // The due date may be nullopt, unlike the start of an appointment, which is required.
    auto anlegen = imFaden<Kalender::Ergebnis>(
        [kalender, titel, faellig] { return kalender->legeAufgabeAn(titel, faellig); });
    const Kalender::Ergebnis e = co_await std::move(anlegen);
    if (e == Kalender::Ergebnis::keinZugang)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Erinnerungs-Zugriff nicht erteilt."));
    if (e == Kalender::Ergebnis::fehlgeschlagen)
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Erinnerung konnte nicht gespeichert werden."));
    co_return Werkzeugausgabe::ok(QStringLiteral("Erinnerung angelegt: ") + zitat(titel) + u'.');
}

// The shortcuts: executable files of the folder, by name, hidden ones left out.
QStringList kurzbefehle() {
    QStringList namen;
    const QFileInfoList eintraege =
        QDir(kurzbefehlOrdner())
            .entryInfoList(QDir::Files | QDir::Executable | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& i : eintraege)
        if (i.isFile() && i.isExecutable() && !i.fileName().startsWith(u'.')) namen << i.fileName();
    return namen;
}

// The cut comes after the conversion to text, so it counts characters and cannot split one in the
// middle of its bytes.
QString gekuerzt(const QByteArray& ausgabe) {
    return Zeichen::erste(SystemWerkzeuge::ausgabeText(ausgabe), kurzbefehlZeichen);
}

// Runs one of the user's shortcuts after asking and turns its outcome into text.
QCoro::Task<Werkzeugausgabe> kurzbefehlAus(Bestaetiger bestaetige, QJsonObject a) {
    const QString name = Leerraum::ohneRandBlanks(text(a, "name").value_or(QString()));
    if (name.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Shortcut-Name."));
    // Only a listed name: never a path the model makes up.
    if (!kurzbefehle().contains(name))
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Shortcut ") + zitat(name) +
            QStringLiteral(" nicht gefunden. Nutze shortcuts_liste für "
                           "die Namen."));
    auto frage =
        bestaetige(Bestaetigungsfrage(QStringLiteral("Shortcut ausführen: ") + zitat(name) + u'?'));
    const bool ja = co_await std::move(frage);
    if (!ja)
        co_return Werkzeugausgabe::ok(
            QStringLiteral("Vom Nutzer abgebrochen — Shortcut nicht ausgeführt."));
    // Started by full path with an empty argument list; the optional text "eingabe" is handed over
    // as UTF-8 and is empty if missing.
    auto lauf = SystemWerkzeuge::laufe(kurzbefehlOrdner() + u'/' + name, {}, kurzbefehlFristMs,
                                       text(a, "eingabe").value_or(QString()).toUtf8());
    const Programmergebnis e = co_await std::move(lauf);
    const QString aus = gekuerzt(e.ausgabe);
    // Output is attached to the errors as well, often the only hint at the cause: exit 2 with the
    // output "kein Netz" ends in "(Exit 2): kein Netz".
    const QString anhang = aus.isEmpty() ? QString() : QStringLiteral(": ") + aus;
    // The order matters: a program that never started has no meaningful exit status, and one
    // stopped by the time limit should be reported as such and not by its status.
    if (!e.gestartet)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Shortcut ") + zitat(name) +
                                          QStringLiteral(" nicht startbar: ") + e.startfehler);
    if (e.zeitueberschritten)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Shortcut ") + zitat(name) +
                                          QStringLiteral(" nach 60 s abgebrochen") + anhang);
    if (e.status != 0)
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Shortcut ") + zitat(name) +
            QStringLiteral(" fehlgeschlagen (Exit %1)").arg(e.status) + anhang);
    // A silent success still gets a sentence, so that the answer is not empty.
    if (aus.isEmpty())
        co_return Werkzeugausgabe::ok(QStringLiteral("Shortcut ") + zitat(name) +
                                      QStringLiteral(" ausgeführt."));
    co_return Werkzeugausgabe::ok(aus);
}

// Like imFaden, but for plain functions with arguments. They are taken by value and moved on,
// because the handler's temporaries are gone once the coroutine is suspended.
template <typename F, typename... A> QCoro::Task<Werkzeugausgabe> imHintergrund(F f, A... args) {
    QFuture<Werkzeugausgabe> zukunft = QtConcurrent::run(f, std::move(args)...);
    co_return co_await zukunft;
}

} // namespace

// The lambda is no coroutine itself but calls one that takes its parameters by value, so the
// running task holds its own copy of the opener. The other factories with captures follow the same
// pattern.
Werkzeug imFinderOeffnen(Oeffner oeffner) {
    return baue(Werkzeuge::finderOeffnenSpec(),
                [oeffner](QJsonObject a) { return oeffne(oeffner, std::move(a)); });
}

Werkzeug dateiPapierkorb(Bestaetiger bestaetige) {
    return baue(Werkzeuge::dateiPapierkorbSpec(),
                [bestaetige](QJsonObject a) { return papierkorb(bestaetige, std::move(a)); });
}

Werkzeug dateiSuchen(std::shared_ptr<Speicher> speicher) {
    return baue(Werkzeuge::dateiSuchenSpec(), [speicher](QJsonObject a) {
        // The aliases as they stand now, read on the main thread.
        QList<PfadAlias> aliase;
        // Without a store the list stays empty, and the search still knows folder words and
        // absolute paths. The worker gets a copy and does not touch the settings.
        if (speicher) aliase = Einstellungen(speicher).verzeichnisAliase();
        return imHintergrund(suche, text(a, "name").value_or(QString()),
                             text(a, "ordner").value_or(QString()), aliase);
    });
}

Werkzeug ordnerListen() {
    return baue(Werkzeuge::ordnerListenSpec(), [](QJsonObject a) {
        // A missing path becomes an empty string, which the function itself answers with "Kein
        // Pfad."; dateiLesen does the same.
        return imHintergrund(liste, text(a, "pfad").value_or(QString()));
    });
}

Werkzeug dateiLesen() {
    return baue(Werkzeuge::dateiLesenSpec(), [](QJsonObject a) {
        return imHintergrund(lies, text(a, "pfad").value_or(QString()));
    });
}

Werkzeug dateiSchreiben(Bestaetiger bestaetige) {
    return baue(Werkzeuge::dateiSchreibenSpec(),
                [bestaetige](QJsonObject a) { return schreibe(bestaetige, std::move(a)); });
}

Werkzeug dateiVerschieben(Bestaetiger bestaetige) {
    return baue(Werkzeuge::dateiVerschiebenSpec(),
                [bestaetige](QJsonObject a) { return verschiebe(bestaetige, std::move(a)); });
}

Werkzeug dateiUmbenennen(Bestaetiger bestaetige) {
    return baue(Werkzeuge::dateiUmbenennenSpec(),
                [bestaetige](QJsonObject a) { return benenneUm(bestaetige, std::move(a)); });
}

Werkzeug termineAbfragen(std::shared_ptr<Kalender> kalender) {
    return baue(Werkzeuge::termineSpec(),
                [kalender](QJsonObject a) { return termine(kalender, std::move(a)); });
}

Werkzeug terminAnlegen(Bestaetiger bestaetige, std::shared_ptr<Kalender> kalender) {
    return baue(Werkzeuge::terminAnlegenSpec(), [bestaetige, kalender](QJsonObject a) {
        return terminNeu(bestaetige, kalender, std::move(a));
    });
}

Werkzeug erinnerungAnlegen(Bestaetiger bestaetige, std::shared_ptr<Kalender> kalender) {
    return baue(Werkzeuge::erinnerungSpec(), [bestaetige, kalender](QJsonObject a) {
        return aufgabeNeu(bestaetige, kalender, std::move(a));
    });
}

Werkzeug shortcutsListe() {
    // Here the lambda is a coroutine itself, which works because it captures nothing: captures
    // would live in the closure and not in the coroutine frame.
    return baue(Werkzeuge::shortcutsListeSpec(), [](QJsonObject) -> QCoro::Task<Werkzeugausgabe> {
        const QStringList namen = kurzbefehle();
        if (namen.isEmpty())
            co_return Werkzeugausgabe::fehler(QStringLiteral("Keine Shortcuts gefunden."));
        co_return Werkzeugausgabe::ok(Zeichen::erste(namen.join(u'\n'), kurzbefehlZeichen));
    });
}

Werkzeug shortcutAusfuehren(Bestaetiger bestaetige) {
    return baue(Werkzeuge::shortcutSpec(),
                [bestaetige](QJsonObject a) { return kurzbefehlAus(bestaetige, std::move(a)); });
}

// Both the listing and the start of a shortcut take the folder from here, so they cannot drift
// apart. With the usual XDG defaults it is ~/.local/share/vokami/kurzbefehle; the folder is not
// created here.
QString kurzbefehlOrdner() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vokami/kurzbefehle");
}

} // namespace MacWerkzeuge
