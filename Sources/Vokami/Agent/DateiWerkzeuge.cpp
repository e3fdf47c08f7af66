#include "Vokami/Agent/DateiWerkzeuge.h"

#include "Plattform/Aktualisierung/Verzeichnisse.h"
#include "Plattform/Pdf/PdfText.h"
#include "Plattform/Unix/Dateiverschiebung.h"
#include "Plattform/Unix/Kernpfad.h"
#include "Plattform/Unix/Papierkorb.h"
#include "Vokami/Agent/Dateipfade.h"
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
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

constexpr int suchEintraege = 200'000;
constexpr int suchTreffer = 30;
constexpr int namensSuchEintraege = 120'000;
constexpr int listenEintraege = 80;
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

Werkzeugausgabe gesperrt(const QString& ort, const QString& was) {
    return Werkzeugausgabe::fehler(
        QStringLiteral("Geschützter Ort „") + Dateipfade::kurz(ort) +
        QStringLiteral("“ (Schlüssel, Passwörter, Anmelde- und Startdateien oder Vokamis "
                       "eigene Dateien) — wird nicht ") +
        was + u'.');
}

Werkzeugausgabe nichtLesen(const QString& ort) {
    return gesperrt(ort, QStringLiteral("gelesen"));
}

Werkzeugausgabe nichtAendern(const QString& ort) {
    return gesperrt(ort, QStringLiteral("verändert"));
}

// The kernel gives up after 40 links in one lookup, and so do the tools: a shorter path
// left over from such a walk would be a different lookup.
Werkzeugausgabe zuVieleVerweise() {
    return Werkzeugausgabe::fehler(
        QStringLiteral("Zu viele symbolische Verweise im Pfad (mehr als 40) — abgelehnt."));
}

bool schleife(const Kernort& k) {
    return k.fehler == ELOOP;
}

// The entry's name for the *at calls: the root folder is "." of itself.
QByteArray name(const Kernort& k) {
    return k.name.isEmpty() ? QByteArray(".") : QFile::encodeName(k.name);
}

// Whether the folder still has the path that was checked and shown; it could have been
// moved while the user was asked.
bool bleibt(const Kernort& k) {
    const QString ordner = Kernpfad::pfadVon(k.ordnerFd());
    return !ordner.isEmpty() &&
           (k.name.isEmpty() ? ordner : Kernpfad::verbinde(ordner, k.name)) == k.pfad;
}

const QString verschobenText =
    QStringLiteral("Der Ordner wurde inzwischen verschoben — nichts verändert.");

// Whether the folder can be opened; errno of the failure in `fehler`.
bool oeffnet(const QString& ordner, int& fehler) {
    DIR* d = ::opendir(QFile::encodeName(ordner).constData());
    if (!d) {
        fehler = errno;
        return false;
    }
    ::closedir(d);
    return true;
}

// The folder words: the user's XDG folders by English and German word or by their own
// (possibly localised) name, the whole disk, or the home folder.
std::optional<QString> ordnerWort(const QString& wort) {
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
        if (o.woerter.contains(w) || QFileInfo(pfad).fileName().toLower() == w) return pfad;
    }
    return std::nullopt;
}

QString suchOrdner(const QString& ordner, const QList<PfadAlias>& aliase) {
    if (auto o = ordnerWort(ordner)) return *o;
    QString wert = ordner;
    if (wert.startsWith(QLatin1String("~/"))) wert = Dateipfade::heim() + wert.mid(1);
    if (auto alias = PfadAlias::loese(wert, aliase, Dateipfade::heim())) return *alias;
    if (wert.startsWith(u'/')) return wert;
    return Dateipfade::heim();
}

Werkzeugausgabe suche(QString name, QString ordner, QList<PfadAlias> aliase) {
    const QString gesucht = Leerraum::ohneRandBlanks(name);
    if (gesucht.isEmpty()) return Werkzeugausgabe::fehler(QStringLiteral("Kein Suchname."));
    const QString wurzel = suchOrdner(ordner, aliase);
    int fehler = 0;
    if (!QFileInfo(wurzel).isDir() || !oeffnet(wurzel, fehler)) {
        if (fehler == EACCES || fehler == EPERM)
            return Werkzeugausgabe::fehler(QStringLiteral("Kein Zugriff auf ") + wurzel +
                                           QStringLiteral(". Vokami darf diesen Ordner nicht lesen "
                                                          "(fehlende Leserechte)."));
        return Werkzeugausgabe::fehler(QStringLiteral("Ordner nicht lesbar: ") + wurzel);
    }
    const QString klein = gesucht.toLower();
    QStringList treffer;
    QDirIterator it(wurzel, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    for (int gezaehlt = 0; it.hasNext() && gezaehlt < suchEintraege; ++gezaehlt) {
        const QString pfad = it.next();
        if (it.fileName().toLower().contains(klein)) {
            treffer << pfad;
            if (treffer.size() >= suchTreffer) break;
        }
    }
    if (treffer.isEmpty())
        return Werkzeugausgabe::ok(QStringLiteral("Keine Treffer für ") + zitat(gesucht) +
                                   QStringLiteral(" in ") + wurzel + u'.');
    return Werkzeugausgabe::ok(treffer.join(u'\n'));
}

Werkzeugausgabe liste(QString roh) {
    const QString pfad = Leerraum::ohneRandBlanks(roh);
    if (pfad.isEmpty()) return Werkzeugausgabe::fehler(QStringLiteral("Kein Pfad."));
    const QString erweitert = Dateipfade::expandiere(pfad);
    const Kernort k = Kernpfad::ziel(erweitert);
    if (schleife(k)) return zuVieleVerweise();
    const QString gezeigt = k.gefunden() ? k.pfad : Dateipfade::kanonisch(erweitert);
    struct stat st {};
    if (!k.gefunden() ||
        ::fstatat(k.ordnerFd(), name(k).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(st.st_mode))
        return Werkzeugausgabe::fehler(QStringLiteral("Ordner nicht gefunden: ") + gezeigt);
    Deskriptor offen(::openat(k.ordnerFd(), name(k).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    DIR* d = offen.offen() ? ::fdopendir(offen.fd()) : nullptr;
    if (!d) return Werkzeugausgabe::fehler(QStringLiteral("Ordner nicht lesbar."));
    offen.gibFrei(); // closedir closes it
    QList<std::pair<QString, bool>> eintraege;
    while (const dirent* e = ::readdir(d)) {
        const QString n = QFile::decodeName(e->d_name);
        if (n.startsWith(u'.')) continue;
        struct stat i {};
        eintraege.append({n, ::fstatat(::dirfd(d), e->d_name, &i, 0) == 0 && S_ISDIR(i.st_mode)});
    }
    ::closedir(d);
    if (eintraege.isEmpty()) return Werkzeugausgabe::ok(QStringLiteral("Der Ordner ist leer."));
    // Code point order, no locale: capitals first.
    std::sort(eintraege.begin(), eintraege.end(),
              [](const auto& a, const auto& b) { return a.first.toUcs4() < b.first.toUcs4(); });
    QStringList zeilen;
    for (const auto& [n, ordner] : eintraege.mid(0, listenEintraege))
        zeilen << (ordner ? QStringLiteral("📁 ") : QStringLiteral("📄 ")) + n;
    return Werkzeugausgabe::ok(zeilen.join(u'\n'));
}

// An entry below `ab` named `name` (any case): the first folder, else the first file.
std::optional<QString> sucheNachName(QString name, QString ab) {
    int fehler = 0;
    if (!oeffnet(ab, fehler)) return std::nullopt;
    const QString klein = name.toLower();
    std::optional<QString> datei;
    QDirIterator it(ab, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    for (int gezaehlt = 0; it.hasNext() && gezaehlt < namensSuchEintraege; ++gezaehlt) {
        const QString pfad = it.next();
        if (it.fileName().toLower() != klein) continue;
        if (it.fileInfo().isDir()) return pfad;
        if (!datei) datei = pfad;
    }
    return datei;
}

QCoro::Task<Werkzeugausgabe> oeffne(Oeffner oeffner, QJsonObject a) {
    const QString roh = Leerraum::ohneRandBlanks(text(a, "pfad").value_or(QString()));
    if (roh.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Pfad."));
    QString pfad = aufloesen(roh);
    if (!QFileInfo::exists(pfad)) {
        const QString name = QFileInfo(pfad).fileName();
        QFuture<std::optional<QString>> zukunft =
            QtConcurrent::run(sucheNachName, name, Dateipfade::heim());
        const std::optional<QString> gefunden = co_await zukunft;
        if (!gefunden)
            co_return Werkzeugausgabe::fehler(
                zitat(name) + QStringLiteral(" nicht gefunden — auch nicht per Suche im "
                                             "Home-Verzeichnis."));
        pfad = *gefunden;
    }
    if (!oeffner || !oeffner(QUrl::fromLocalFile(pfad)))
        co_return Werkzeugausgabe::fehler(QStringLiteral("Konnte nicht öffnen."));
    co_return Werkzeugausgabe::ok(QStringLiteral("Geöffnet: ") + pfad);
}

Werkzeugausgabe lies(QString roh) {
    const QString pfad = Leerraum::ohneRandBlanks(roh);
    if (pfad.isEmpty()) return Werkzeugausgabe::fehler(QStringLiteral("Kein Pfad."));
    // "~" as the other file tools take it; checked is what the kernel reached, and read is
    // the entry in the folder that was checked.
    const Kernort k = Kernpfad::ziel(Dateipfade::expandiere(pfad));
    if (schleife(k)) return zuVieleVerweise();
    const Werkzeugausgabe fehlt =
        Werkzeugausgabe::fehler(QStringLiteral("Datei fehlt oder ist zu groß (max 20 MB)."));
    if (!k.gefunden() || !k.da) return fehlt;
    if (const QString ort = Dateipfade::leseSperre(k.pfad); !ort.isEmpty()) return nichtLesen(ort);
    const Werkzeugausgabe keinText = Werkzeugausgabe::fehler(
        QStringLiteral("Keine lesbare Textdatei (Binärformat wird nicht unterstützt)."));
    // Not blocking on a pipe; a link put there since the check is refused.
    Deskriptor datei(::openat(k.ordnerFd(), name(k).constData(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!datei.offen()) {
        if (errno == ELOOP) return zuVieleVerweise();
        return errno == ENOENT ? fehlt : keinText;
    }
    struct stat st {};
    if (::fstat(datei.fd(), &st) != 0 || st.st_size > leseGroesse) return fehlt;
    if (QFileInfo(k.name).suffix().toLower() == QLatin1String("pdf")) {
        // The open file itself, by its descriptor's name.
        const std::optional<QString> seiten = PdfText::lies(
            QStringLiteral("/proc/self/fd/%1").arg(datei.fd()), pdfSeiten, leseZeichen);
        if (!seiten) return Werkzeugausgabe::fehler(QStringLiteral("PDF nicht lesbar."));
        const QString t = seiten->trimmed();
        if (t.isEmpty())
            return Werkzeugausgabe::fehler(
                QStringLiteral("PDF hat keinen Textlayer (vermutlich ein Scan) — nicht lesbar."));
        return Werkzeugausgabe::ok(Zeichen::erste(t, leseZeichen));
    }
    if (st.st_size > textGroesse || !S_ISREG(st.st_mode)) return keinText;
    QFile f;
    if (!f.open(datei.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return keinText;
    const QByteArray bytes = f.read(textGroesse + 1);
    if (bytes.size() > textGroesse) return keinText;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString inhalt = utf8.decode(bytes);
    if (utf8.hasError()) return keinText;
    return Werkzeugausgabe::ok(Zeichen::erste(inhalt, leseZeichen));
}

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
QString schreibeGanz(std::shared_ptr<const Deskriptor> ordner, QString dateiname,
                     QByteArray bytes) {
    const int o = ordner->fd();
    const QByteArray ziel = QFile::encodeName(dateiname);
    struct stat alt {};
    const bool vorhanden = ::fstatat(o, ziel.constData(), &alt, AT_SYMLINK_NOFOLLOW) == 0;
    if (vorhanden && !S_ISREG(alt.st_mode)) return QStringLiteral("Keine gewöhnliche Datei");
    QByteArray neu;
    Deskriptor datei;
    for (int versuch = 0; versuch < 16 && !datei.offen(); ++versuch) {
        neu = QFile::encodeName(Verzeichnisse::zufallsName(QStringLiteral(".vokami-schreiben-")));
        datei = Deskriptor(::openat(o, neu.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!datei.offen() && errno != EEXIST) return Verzeichnisse::fehlerText(errno);
    }
    if (!datei.offen()) return Verzeichnisse::fehlerText(EEXIST);
    const auto verwerfe = [&](int fehler) {
        ::unlinkat(o, neu.constData(), 0);
        return Verzeichnisse::fehlerText(fehler);
    };
    if (vorhanden && ::fchmod(datei.fd(), alt.st_mode & 07777) != 0) return verwerfe(errno);
    for (qsizetype geschrieben = 0; geschrieben < bytes.size();) {
        const ssize_t n = ::write(datei.fd(), bytes.constData() + geschrieben,
                                  static_cast<size_t>(bytes.size() - geschrieben));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return verwerfe(n < 0 ? errno : EIO);
        geschrieben += n;
    }
    if (::fsync(datei.fd()) != 0) return verwerfe(errno);
    if (const int fehler = datei.schliesse(); fehler != 0) return verwerfe(fehler);
    if (::renameat(o, neu.constData(), o, ziel.constData()) != 0) return verwerfe(errno);
    return {};
}

QCoro::Task<Werkzeugausgabe> schreibe(Bestaetiger bestaetige, QJsonObject a) {
    const QString roh = Leerraum::ohneRandBlanks(text(a, "pfad").value_or(QString()));
    const std::optional<QString> inhalt = text(a, "inhalt");
    if (roh.isEmpty() || !inhalt)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Pfad/Inhalt fehlt."));
    const QString erweitert = Dateipfade::expandiere(roh);
    // The entry as named, and the file that will really be written: a link at the end is
    // followed as well.
    const Kernort eintrag = Kernpfad::eintrag(erweitert);
    const Kernort ziel = Kernpfad::ziel(erweitert);
    if (schleife(eintrag) || schleife(ziel)) co_return zuVieleVerweise();
    if (!eintrag.gefunden() || !ziel.gefunden())
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Schreiben fehlgeschlagen: ") +
            Verzeichnisse::fehlerText(eintrag.gefunden() ? ziel.fehler : eintrag.fehler));
    for (const Kernort& k : {eintrag, ziel})
        if (const QString ort = Dateipfade::aenderSperre(k.pfad); !ort.isEmpty())
            co_return nichtAendern(ort);
    if (!Dateipfade::imHeim(ziel.pfad))
        co_return Werkzeugausgabe::fehler(QStringLiteral("Nur ins Home-Verzeichnis schreiben."));
    if (!erlaubteEndungen().contains(QFileInfo(eintrag.name).suffix().toLower()) ||
        !erlaubteEndungen().contains(QFileInfo(ziel.name).suffix().toLower()))
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Nur Textdateien (txt/md/csv/code …), keine Binärformate."));
    const QString frageText =
        (ziel.da ? Texte::text(QStringLiteral("bestaetigung.frage.ueberschreiben"))
                 : Texte::text(QStringLiteral("bestaetigung.frage.anlegen")))
            .arg(Dateipfade::kurz(ziel.pfad));
    auto frage = bestaetige(Bestaetigungsfrage(frageText));
    const bool ja = co_await std::move(frage);
    if (!ja)
        co_return Werkzeugausgabe::ok(
            QStringLiteral("Vom Nutzer abgebrochen — nichts geschrieben."));
    if (!bleibt(ziel)) co_return Werkzeugausgabe::fehler(verschobenText);
    QFuture<QString> schreiben =
        QtConcurrent::run(schreibeGanz, ziel.ordner, ziel.name, inhalt->toUtf8());
    const QString fehler = co_await schreiben;
    if (!fehler.isEmpty())
        co_return Werkzeugausgabe::fehler(QStringLiteral("Schreiben fehlgeschlagen: ") + fehler);
    co_return Werkzeugausgabe::ok(QStringLiteral("Datei geschrieben: ") +
                                  Dateipfade::kurz(ziel.pfad) +
                                  QStringLiteral(" (%1 Zeichen).").arg(Zeichen::anzahl(*inhalt)));
}

// The named entry for moving, renaming or trashing (a link at the end stays the link), or
// the refusal when it is missing or changing it would change a protected place.
std::variant<Kernort, Werkzeugausgabe> quellEintrag(const QString& roh, const QString& fehlschlag) {
    const QString erweitert = Dateipfade::expandiere(roh);
    Kernort k = Kernpfad::eintrag(erweitert);
    if (schleife(k)) return zuVieleVerweise();
    if (!k.gefunden() || !k.da)
        return Werkzeugausgabe::fehler(fehlschlag +
                                       (k.gefunden() ? k.pfad : Dateipfade::eintrag(erweitert)));
    if (const QString ort = Dateipfade::beruehrt(k.pfad, k.verweis); !ort.isEmpty())
        return nichtAendern(ort);
    return k;
}

// Where moving to `roh` puts an entry called `name`: into the folder it names (also
// through a link to one), else at that entry itself.
Kernort zielEintrag(const QString& roh, const QString& name) {
    const QString erweitert = Dateipfade::expandiere(roh);
    const Kernort z = Kernpfad::ziel(erweitert);
    if (!z.gefunden()) return z;
    if (Deskriptor ordner = Kernpfad::alsOrdner(z); ordner.offen()) {
        Kernort drin;
        const QString pfad = Kernpfad::pfadVon(ordner.fd());
        drin.ordner = std::make_shared<const Deskriptor>(std::move(ordner));
        drin.name = name;
        drin.pfad = Kernpfad::verbinde(pfad, name);
        if (pfad.isEmpty()) drin.fehler = ENOENT;
        return drin;
    }
    return Kernpfad::eintrag(erweitert);
}

QCoro::Task<Werkzeugausgabe> verschiebe(Bestaetiger bestaetige, QJsonObject a) {
    const auto q = text(a, "quelle");
    const auto z = text(a, "ziel");
    if (!q || !z) co_return Werkzeugausgabe::fehler(QStringLiteral("Quelle/Ziel fehlt."));
    const QString fehlschlag = QStringLiteral("Verschieben fehlgeschlagen: ");
    auto geprueft = quellEintrag(*q, fehlschlag + QStringLiteral("nicht gefunden: "));
    if (auto* nein = std::get_if<Werkzeugausgabe>(&geprueft)) co_return *nein;
    const Kernort quelle = std::get<Kernort>(std::move(geprueft));
    const Kernort ziel = zielEintrag(*z, quelle.name);
    if (schleife(ziel)) co_return zuVieleVerweise();
    if (!ziel.gefunden())
        co_return Werkzeugausgabe::fehler(fehlschlag + Verzeichnisse::fehlerText(ziel.fehler));
    if (const QString ort = Dateipfade::aenderSperre(ziel.pfad); !ort.isEmpty())
        co_return nichtAendern(ort);
    auto frage = bestaetige(
        Bestaetigungsfrage(Texte::text(QStringLiteral("bestaetigung.frage.verschieben"))
                               .arg(Dateipfade::kurz(quelle.pfad), Dateipfade::kurz(ziel.pfad))));
    const bool ja = co_await std::move(frage);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    if (!bleibt(quelle) || !bleibt(ziel)) co_return Werkzeugausgabe::fehler(verschobenText);
    const QString fehler =
        Dateiverschiebung::verschiebe(quelle.ordnerFd(), quelle.name, ziel.ordnerFd(), ziel.name);
    if (!fehler.isEmpty()) co_return Werkzeugausgabe::fehler(fehlschlag + fehler);
    co_return Werkzeugausgabe::ok(QStringLiteral("Verschoben nach ") + ziel.pfad + u'.');
}

QCoro::Task<Werkzeugausgabe> benenneUm(Bestaetiger bestaetige, QJsonObject a) {
    const auto p = text(a, "pfad");
    const QString neu = Leerraum::ohneRandBlanks(text(a, "neuer_name").value_or(QString()));
    if (!p || neu.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Pfad/Name fehlt."));
    // A name, not a path: the item stays in its folder.
    if (neu.contains(u'/') || neu == QLatin1String(".") || neu == QLatin1String(".."))
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Ungültiger Name: nur ein Dateiname, kein Pfad."));
    const QString fehlschlag = QStringLiteral("Umbenennen fehlgeschlagen: ");
    auto geprueft = quellEintrag(*p, fehlschlag + QStringLiteral("nicht gefunden: "));
    if (auto* nein = std::get_if<Werkzeugausgabe>(&geprueft)) co_return *nein;
    const Kernort quelle = std::get<Kernort>(std::move(geprueft));
    Kernort ziel = quelle;
    ziel.name = neu;
    ziel.pfad = Kernpfad::verbinde(Kernpfad::pfadVon(quelle.ordnerFd()), neu);
    if (const QString ort = Dateipfade::aenderSperre(ziel.pfad); !ort.isEmpty())
        co_return nichtAendern(ort);
    auto frage =
        bestaetige(Bestaetigungsfrage(Texte::text(QStringLiteral("bestaetigung.frage.umbenennen"))
                                          .arg(Dateipfade::kurz(quelle.pfad), neu)));
    const bool ja = co_await std::move(frage);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    if (!bleibt(quelle)) co_return Werkzeugausgabe::fehler(verschobenText);
    const QString fehler =
        Dateiverschiebung::verschiebe(quelle.ordnerFd(), quelle.name, quelle.ordnerFd(), neu);
    if (!fehler.isEmpty()) co_return Werkzeugausgabe::fehler(fehlschlag + fehler);
    co_return Werkzeugausgabe::ok(QStringLiteral("Umbenannt in ") + neu + u'.');
}

QCoro::Task<Werkzeugausgabe> papierkorb(Bestaetiger bestaetige, QJsonObject a) {
    const auto p = text(a, "pfad");
    if (!p) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Pfad."));
    auto geprueft = quellEintrag(*p, QStringLiteral("Nicht gefunden: "));
    if (auto* nein = std::get_if<Werkzeugausgabe>(&geprueft)) co_return *nein;
    const Kernort eintrag = std::get<Kernort>(std::move(geprueft));
    auto frage =
        bestaetige(Bestaetigungsfrage(Texte::text(QStringLiteral("bestaetigung.frage.papierkorb"))
                                          .arg(Dateipfade::kurz(eintrag.pfad))));
    const bool ja = co_await std::move(frage);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    if (!bleibt(eintrag)) co_return Werkzeugausgabe::fehler(verschobenText);
    const QString fehlschlag = QStringLiteral("Papierkorb fehlgeschlagen: ");
    QString fehler;
    const std::optional<Papierkorb> korb = Papierkorb::fuer(eintrag, fehler);
    if (!korb) co_return Werkzeugausgabe::fehler(fehlschlag + fehler);
    // A trash folder that leads into a protected place is none.
    if (const QString ort = Dateipfade::aenderSperre(korb->pfad()); !ort.isEmpty())
        co_return nichtAendern(ort);
    fehler = korb->nimmAuf(eintrag);
    if (!fehler.isEmpty()) co_return Werkzeugausgabe::fehler(fehlschlag + fehler);
    co_return Werkzeugausgabe::ok(zitat(eintrag.name) + QStringLiteral(" in den Papierkorb."));
}

template <typename F, typename... A> QCoro::Task<Werkzeugausgabe> imHintergrund(F f, A... args) {
    QFuture<Werkzeugausgabe> zukunft = QtConcurrent::run(f, std::move(args)...);
    co_return co_await zukunft;
}

} // namespace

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
        if (speicher) aliase = Einstellungen(speicher).lies(Einst::verzeichnisAliase);
        return imHintergrund(suche, text(a, "name").value_or(QString()),
                             text(a, "ordner").value_or(QString()), aliase);
    });
}

Werkzeug ordnerListen() {
    return baue(Werkzeuge::ordnerListenSpec(), [](QJsonObject a) {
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

} // namespace DateiWerkzeuge
