/*
 * Keeps typed settings in memory and saves them as one JSON file per suite. Speicher objects for
 * the same path share a Backend, which loads the file once, answers reads from its maps under a
 * mutex and, after a change, hands a snapshot to the shared SpeicherSchreiber. Values pass through
 * normalisiere on the way in, kodiere when saved and dekodiere when loaded. A key sits in just one
 * of three maps: decoded values, entries that did not decode, or huge values kept as file text. A
 * file that cannot be read or set aside makes the run read-only.
 */
#include "VokamiCore/Einstellungen/Speicher.h"

#include "VokamiCore/Einstellungen/JsonGliederung.h"
#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Lesepuffer.h"
#include "VokamiCore/Grundlagen/Pfade.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Values keep their exact type in the file: {"b":true}, {"i":"42"}, {"d":1.5},
// {"s":"…"}, {"y":"<base64>"}, {"a":[…]}, {"m":{…}}. Int64 travels as text so
// no digit is lost to JSON's doubles.
QJsonValue kodiere(const QVariant& wert);

// Reduces a value to the few types kodiere can write, so that a value reads back with the same
// type before and after a restart. Lists and maps are handled recursively, and one element of an
// unsupported type refuses the whole value.
std::optional<QVariant> normalisiere(const QVariant& wert) {
    switch (wert.typeId()) {
    case QMetaType::Bool:
        return QVariant(wert.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QVariant(wert.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Stored integers are signed 64-bit; a larger unsigned value would come back negative, so
        // it is refused.
        if (wert.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(wert.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(wert.toDouble());
    case QMetaType::QString:
        return wert;
    case QMetaType::QByteArray:
        return wert;
    case QMetaType::QStringList: {
        // kodiere has no case for QStringList and textListe expects a QVariantList, so the list is
        // rebuilt as one.
        QVariantList liste;
        for (const auto& s : wert.toStringList())
            liste.append(s);
        return QVariant(liste);
    }
    case QMetaType::QVariantList: {
        QVariantList liste;
        for (const auto& element : wert.toList()) {
            auto n = normalisiere(element);
            if (!n) return std::nullopt;
            liste.append(*n);
        }
        return QVariant(liste);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap karte;
        const QVariantMap quelle = wert.toMap();
        for (auto it = quelle.begin(); it != quelle.end(); ++it) {
            auto n = normalisiere(it.value());
            if (!n) return std::nullopt;
            karte.insert(it.key(), *n);
        }
        return QVariant(karte);
    }
    default:
        return std::nullopt;
    }
}

// Expects a value that came from normalisiere or dekodiere. Another type would give an empty
// object, which dekodiere does not accept.
QJsonValue kodiere(const QVariant& wert) {
    QJsonObject o;
    switch (wert.typeId()) {
    case QMetaType::Bool:
        o.insert(QStringLiteral("b"), wert.toBool());
        break;
    case QMetaType::LongLong:
        o.insert(QStringLiteral("i"), QString::number(wert.toLongLong()));
        break;
    case QMetaType::Double:
        o.insert(QStringLiteral("d"), wert.toDouble());
        break;
    case QMetaType::QString:
        o.insert(QStringLiteral("s"), wert.toString());
        break;
    case QMetaType::QByteArray:
        o.insert(QStringLiteral("y"), QString::fromLatin1(wert.toByteArray().toBase64()));
        break;
    case QMetaType::QVariantList: {
        QJsonArray a;
        for (const auto& element : wert.toList())
            a.append(kodiere(element));
        o.insert(QStringLiteral("a"), a);
        break;
    }
    case QMetaType::QVariantMap: {
        QJsonObject m;
        const QVariantMap karte = wert.toMap();
        for (auto it = karte.begin(); it != karte.end(); ++it)
            m.insert(it.key(), kodiere(it.value()));
        o.insert(QStringLiteral("m"), m);
        break;
    }
    default:
        break;
    }
    return o;
}

// The reverse of kodiere. The single member's name gives the type, and its JSON kind must fit:
// {"i":"42"} is read as an integer, {"i":42} is refused. One bad element refuses the whole list or
// map, so a value is never taken in part; uebernimm then keeps the original JSON.
std::optional<QVariant> dekodiere(const QJsonValue& json) {
    if (!json.isObject()) return std::nullopt;
    const QJsonObject o = json.toObject();
    if (o.size() != 1) return std::nullopt;
    const QString typ = o.begin().key();
    const QJsonValue v = o.begin().value();
    if (typ == u"b" && v.isBool()) return QVariant(v.toBool());
    if (typ == u"i" && v.isString()) {
        bool ok = false;
        // ok is also false for a number outside the 64-bit range, so it is refused and not cut
        // down.
        const qint64 zahl = v.toString().toLongLong(&ok);
        if (ok) return QVariant(zahl);
        return std::nullopt;
    }
    if (typ == u"d" && v.isDouble()) return QVariant(v.toDouble());
    if (typ == u"s" && v.isString()) return QVariant(v.toString());
    if (typ == u"y" && v.isString()) {
        // Without the abort flag, invalid characters would be skipped and damaged data would pass
        // as a shorter value.
        auto ergebnis = QByteArray::fromBase64Encoding(v.toString().toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
        if (!ergebnis) return std::nullopt;
        return QVariant(*ergebnis);
    }
    if (typ == u"a" && v.isArray()) {
        QVariantList liste;
        for (const auto& element : v.toArray()) {
            auto d = dekodiere(element);
            if (!d) return std::nullopt;
            liste.append(*d);
        }
        return QVariant(liste);
    }
    if (typ == u"m" && v.isObject()) {
        QVariantMap karte;
        const QJsonObject m = v.toObject();
        for (auto it = m.begin(); it != m.end(); ++it) {
            auto d = dekodiere(it.value());
            if (!d) return std::nullopt;
            karte.insert(it.key(), *d);
        }
        return QVariant(karte);
    }
    return std::nullopt;
}

// A value too large to decode at load, kept as the file had it: a view into the file's
// content, which lives as long as some value or snapshot uses it. Decoded only when read,
// written back as it stands.
struct RohWert {
    // Shared ownership keeps the buffer alive for as long as a copy of this struct exists. The
    // offsets below count from the start of the whole file, not from the value.
    std::shared_ptr<const Lesepuffer> datei;
    qsizetype anfang = 0;
    qsizetype laenge = 0;
    char typ = 0;               // 'y' or 's'
    qsizetype inhaltAnfang = 0; // the text between the quotes
    qsizetype inhaltLaenge = 0;

    QByteArrayView text() const { return datei->text().sliced(anfang, laenge); }
    // Wraps the buffer without copying, so the result must not outlive datei.
    QByteArray inhalt() const {
        return QByteArray::fromRawData(datei->daten() + inhaltAnfang, inhaltLaenge);
    }
    // Bytes straight from the base64, text through the JSON parser; nullopt when the
    // stored text does not decode.
    std::optional<QVariant> dekodiert() const {
        // Base64 has no JSON escapes to undo, so the parser can be bypassed for bytes. Text may
        // hold escapes, so the whole stored object is parsed and passed to dekodiere.
        if (typ == 'y') {
            auto bytes =
                QByteArray::fromBase64Encoding(inhalt(), QByteArray::AbortOnBase64DecodingErrors);
            if (!bytes) return std::nullopt;
            return QVariant(std::move(*bytes));
        }
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray::fromRawData(datei->daten() + anfang, laenge));
        return dekodiere(doc.object());
    }
    // What a Bytes value holds, counted from its base64 without decoding it.
    qsizetype bytegroesse() const {
        const QByteArrayView b = datei->text().sliced(inhaltAnfang, inhaltLaenge);
        qsizetype zeichen = b.size();
        // Strips at most two padding signs. "QUI=" leaves 3 characters: 3 / 4 * 3 is 0, plus 3 % 4
        // - 1, gives 2 bytes. "QUJD" leaves 4: 3 plus 0 gives 3, where max keeps the remainder
        // term from becoming -1.
        while (zeichen > 0 && b.size() - zeichen < 2 && b[zeichen - 1] == '=')
            --zeichen;
        // Four characters make three bytes; two or three left over make one or two.
        return zeichen / 4 * 3 + std::max<qsizetype>(zeichen % 4 - 1, 0);
    }
};

// The file as it is written: the values that were decoded, then those kept as text.
QByteArray mitRohwerten(const QJsonObject& o, const QMap<QString, RohWert>& roh) {
    // Prints the decoded part as usual, cuts off its closing brace, appends the raw members behind
    // it and closes the object again. The huge texts are copied through without being parsed or
    // encoded anew.
    QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Indented);
    if (roh.isEmpty()) return json;
    const qsizetype schluss = json.lastIndexOf('}');
    qsizetype groesse = json.size();
    for (const RohWert& r : roh)
        groesse += r.laenge + 64;
    // Reserving the estimated size up front avoids copying many megabytes again as the text grows.
    // The estimate need not be exact, since append still grows the array.
    QByteArray aus;
    aus.reserve(groesse);
    aus.append(QByteArrayView(json).first(schluss));
    while (aus.endsWith('\n') || aus.endsWith(' '))
        aus.chop(1);
    // With no decoded members only "{" is left after trimming, so the first raw member must not be
    // preceded by a comma.
    bool erster = o.isEmpty();
    for (auto it = roh.begin(); it != roh.end(); ++it) {
        // The JSON writer escapes the name inside a one-element array; cutting the first and last
        // character removes the brackets, so ["a"] leaves "a" with its quotes.
        const QByteArray name = QJsonDocument(QJsonArray{it.key()}).toJson(QJsonDocument::Compact);
        aus += erster ? "\n    " : ",\n    ";
        aus += QByteArrayView(name).sliced(1, name.size() - 2);
        aus += ": ";
        aus += it.value().text();
        erster = false;
    }
    aus += "\n}\n";
    return aus;
}

// True when some process of ours has the file open: a writer in mid-commit.
bool istGeoeffnet(const QString& pfad) {
    // Each entry in a process's fd folder is a link to what that descriptor has open, so comparing
    // link targets with the path finds a holder. Processes whose entries cannot be listed or read
    // contribute no match.
    const QByteArray gesucht = QFile::encodeName(pfad);
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!pid.front().isDigit()) continue;
        const QDir fds(QStringLiteral("/proc/") + pid + QStringLiteral("/fd"));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            char ziel[4096];
            const QByteArray link = QFile::encodeName(fds.filePath(fd));
            const ssize_t n = ::readlink(link.constData(), ziel, sizeof ziel);
            // readlink does not terminate the string, so the length it returned marks the end.
            if (n > 0 && QByteArray(ziel, n) == gesucht) return true;
        }
    }
    return false;
}

} // namespace

// The state behind one settings file, shared by the Speicher objects opened for it. An empty path
// means memory only: nothing is loaded, cleaned up or saved. The public methods that touch the
// maps take sperre_ themselves, while the private ones run under the caller's lock or in the
// constructor.
class Speicher::Backend {
public:
    explicit Backend(QString pfad)
        : pfad_(std::move(pfad)) {
        // Neither call takes the lock, since no other thread can know the object yet.
        raeumeAuf();
        lade();
    }

    QVariant lies(const QString& schluessel) {
        std::unique_lock lock(sperre_);
        if (const auto r = roh_.constFind(schluessel); r != roh_.cend()) {
            // Kept as text: huge, rarely read, and decoded outside the lock, so reads of
            // other values on other threads go on meanwhile.
            const RohWert roh = *r;
            // The copy made above holds its own reference to the file's content, so a write that
            // removes the entry meanwhile cannot take the text away.
            lock.unlock();
            // Text that does not decode reads as an invalid QVariant, although enthaelt reports
            // the key as present.
            return roh.dekodiert().value_or(QVariant());
        }
        return werte_.value(schluessel);
    }

    bool enthaelt(const QString& schluessel) {
        std::lock_guard lock(sperre_);
        // Entries in fremd_ do not count: to callers such a key is absent, though it is still
        // written back to the file.
        return werte_.contains(schluessel) || roh_.contains(schluessel);
    }

    // The size of a bytes value without decoding it; nullopt when the key is absent or holds
    // another type.
    std::optional<qsizetype> datengroesse(const QString& schluessel) {
        std::lock_guard lock(sperre_);
        if (const auto r = roh_.constFind(schluessel); r != roh_.cend()) {
            if (r->typ != 'y') return std::nullopt;
            return r->bytegroesse();
        }
        const auto w = werte_.constFind(schluessel);
        if (w == werte_.cend() || w->typeId() != QMetaType::QByteArray) return std::nullopt;
        return w->toByteArray().size();
    }

    QStringList schluessel() {
        std::lock_guard lock(sperre_);
        // No name can appear twice, because a key is in only one of the maps. Sorting merges the
        // two already sorted lists into one order.
        QStringList alle = werte_.keys();
        alle += roh_.keys();
        alle.sort();
        return alle;
    }

    void schreibe(const QString& schluessel, const std::optional<QVariant>& wert) {
        schreibeAlle({{schluessel, wert}});
    }

    // Applies a whole batch under one lock and saves at most once, so neither a reader nor the
    // file gets a state with half of the changes. An entry without a value removes its key.
    void schreibeAlle(const std::vector<std::pair<QString, std::optional<QVariant>>>& aenderungen) {
        std::lock_guard lock(sperre_);
        bool geaendert = false;
        for (const auto& [schluessel, wert] : aenderungen) {
            // lies looks in roh_ first, so an old raw value left there would hide the new one.
            const bool warRoh = roh_.remove(schluessel) > 0;
            // A removal that finds the key in none of the three maps changes nothing and is passed
            // over; a batch of only such removals causes no save.
            if (wert)
                werte_.insert(schluessel, *wert);
            else if (!werte_.remove(schluessel) && !fremd_.contains(schluessel) && !warRoh)
                continue;
            // An entry that could not be decoded is given up only here, when its key is set or
            // removed explicitly. Left in place, it would return to the file after a removal.
            fremd_.remove(schluessel);
            geaendert = true;
        }
        if (geaendert) sichere();
    }

    const QString& pfad() const { return pfad_; }
    // Why this run writes nothing to the file; set only while loading.
    const std::optional<QString>& nurLesen() const { return nurLesen_; }

private:
    // Copies a killed writer left behind: ours by name, folder and owner, and open in no
    // process (a second process may be committing right now).
    void raeumeAuf() {
        if (pfad_.isEmpty()) return;
        const QFileInfo ziel(pfad_);
        const QDir ordner = ziel.absoluteDir();
        int entfernt = 0;
        for (const QFileInfo& kandidat :
             ordner.entryInfoList({ziel.fileName() + QStringLiteral(".*")},
                                  QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
            // The name filter also finds the ".kaputt-" files from stelleBeiseite, so istKopieVon
            // must decide which names are temporary copies.
            if (!SichereDatei::istKopieVon(kandidat.fileName(), ziel.fileName())) continue;
            struct stat info {};
            const QByteArray name = QFile::encodeName(kandidat.absoluteFilePath());
            // lstat looks at the entry itself and does not follow a link, so only a regular file
            // owned by this user goes on.
            if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
                info.st_uid != ::getuid())
                continue;
            // This walks the descriptors of the running processes, so it comes after the cheaper
            // tests.
            if (istGeoeffnet(kandidat.absoluteFilePath())) continue;
            if (::unlink(name.constData()) == 0) ++entfernt;
        }
        if (entfernt > 0)
            log().schreibe(QStringLiteral("Einstellungen: %1 verwaiste temporäre Kopie(n) von %2 "
                                          "entfernt")
                               .arg(entfernt)
                               .arg(pfad_));
    }

    // Fills the maps from the file. A missing file is a normal empty start. One that cannot be
    // read leaves the maps empty and sets nurLesen_. One that is not a valid JSON object is moved
    // aside, and the run starts empty but may write.
    void lade() {
        if (pfad_.isEmpty()) return;
        const QFileInfo info(pfad_);
        // A link whose target is missing does not count as a missing file: it goes on, fails to
        // open and makes the run read-only.
        if (!info.exists() && !info.isSymLink()) return;
        QFile datei(pfad_);
        if (info.isDir() || !datei.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            const QString grund =
                info.isDir() ? QStringLiteral("ist ein Ordner") : datei.errorString();
            // What could not be read is not replaced by what this run writes.
            nurLesen_ = grund;
            log().schreibe(QStringLiteral("FEHLER: Einstellungen nicht lesbar (") + grund +
                           QStringLiteral("): ") + pfad_ +
                           QStringLiteral(" — Änderungen werden nicht gespeichert"));
            return;
        }
        const std::shared_ptr<const Lesepuffer> inhalt = Lesepuffer::lies(datei);
        if (!inhalt) {
            // An empty result without a file error is reported as lack of memory.
            const QString grund = datei.error() != QFileDevice::NoError
                                      ? datei.errorString()
                                      : QStringLiteral("zu wenig Speicher");
            nurLesen_ = grund;
            log().schreibe(QStringLiteral("FEHLER: Einstellungen nicht lesbar (") + grund +
                           QStringLiteral("): ") + pfad_ +
                           QStringLiteral(" — Änderungen werden nicht gespeichert"));
            return;
        }
        datei.close();
        // When ladeGross returns false it has changed none of the maps, so the ordinary parse
        // below can start afresh.
        if (inhalt->groesse() > grosseDatei && ladeGross(inhalt)) {
            pruefeSchreibrecht(info);
            return;
        }
        QJsonParseError fehler{};
        const QJsonDocument doc = QJsonDocument::fromJson(inhalt->alsByteArray(), &fehler);
        if (fehler.error != QJsonParseError::NoError) {
            stelleBeiseite(fehler.errorString() + QStringLiteral(" bei Byte ") +
                           QString::number(fehler.offset));
            return;
        }
        if (!doc.isObject()) {
            stelleBeiseite(QStringLiteral("kein JSON-Objekt"));
            return;
        }
        // The values are taken before the write permission is checked, so a write-protected file
        // can still be read.
        uebernimm(doc.object());
        pruefeSchreibrecht(info);
    }

    // A large file: its members are found in the text, and a huge value of the simple kinds
    // (a text, bytes) stays text, neither parsed nor copied; the rest is parsed as usual.
    // False, with nothing taken, when the file is not such an object, or the rest does not
    // parse: the whole file then goes the usual way, which says what is wrong with it.
    bool ladeGross(const std::shared_ptr<const Lesepuffer>& datei) {
        const auto glieder = JsonGliederung::gliedere(datei->text());
        if (!glieder) return false;
        // Collects the members to be parsed into a smaller JSON object. From {"a":X,"b":Y} with
        // only Y huge and simple, rest becomes {"a":X} and Y goes to roh as offsets.
        QByteArray rest("{");
        QMap<QString, RohWert> roh;
        for (const auto& g : *glieder) {
            const QByteArrayView schluessel =
                datei->text().sliced(g.schluesselAnfang, g.schluesselLaenge);
            const QByteArrayView wert = datei->text().sliced(g.wertAnfang, g.wertLaenge);
            if (wert.size() > grosserWert) {
                const auto einfach = JsonGliederung::einfacherWert(wert);
                // The name is still JSON text with quotes and perhaps escapes. Wrapped in brackets
                // it can go through the parser, which yields the same key an ordinary load would.
                const QJsonArray name =
                    QJsonDocument::fromJson('[' + schluessel.toByteArray() + ']').array();
                if (einfach && name.size() == 1 && name.first().isString()) {
                    roh.insert(name.first().toString(),
                               RohWert{datei, g.wertAnfang, g.wertLaenge, einfach->typ,
                                       einfach->inhalt.data() - datei->daten(),
                                       einfach->inhalt.size()});
                    // A huge list or map, or a member whose name does not parse, does not get here
                    // and goes into rest.
                    continue;
                }
            }
            // A size above 1 means that something already follows the opening brace.
            if (rest.size() > 1) rest += ',';
            rest += schluessel;
            rest += ':';
            rest += wert;
        }
        rest += '}';
        const QJsonDocument doc = QJsonDocument::fromJson(rest);
        // The maps are untouched up to this point, which keeps the promise that nothing is taken
        // on failure.
        if (!doc.isObject()) return false;
        uebernimm(doc.object());
        // A name the file has twice keeps its huge value.
        for (auto it = roh.begin(); it != roh.end(); ++it) {
            werte_.remove(it.key());
            fremd_.remove(it.key());
        }
        roh_ = std::move(roh);
        return true;
    }

    void uebernimm(const QJsonObject& o) {
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (auto wert = dekodiere(it.value()))
                werte_.insert(it.key(), *wert);
            else
                fremd_.insert(it.key(), it.value()); // kept as it stands, never dropped
        }
    }

    // The owner's choice holds for root too, who could write it anyway.
    void pruefeSchreibrecht(const QFileInfo& info) {
        // canonicalFilePath resolves links, so the permissions of the real file decide.
        if (!(QFileInfo(info.canonicalFilePath()).permissions() & QFileDevice::WriteOwner)) {
            nurLesen_ = QString::fromUtf8(SichereDatei::schreibgeschuetzt);
            log().schreibe(QStringLiteral("FEHLER: Einstellungsdatei ist schreibgeschützt: ") +
                           pfad_ +
                           QStringLiteral(" — Änderungen werden nicht gespeichert, bis sie "
                                          "wieder beschreibbar ist"));
        }
    }

    // Renames a damaged file so that the next save cannot overwrite what might still be recovered
    // from it. The UTC time in the name tells several such files apart.
    void stelleBeiseite(const QString& grund) {
        const QString ziel =
            pfad_ + QStringLiteral(".kaputt-") +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QFile datei(pfad_);
        // QFile::rename does not replace an existing file; it fails instead, and the run becomes
        // read-only below.
        const bool ok = datei.rename(ziel);
        const QString warum = ok ? QString() : datei.errorString();
        log().schreibe(QStringLiteral("FEHLER: Einstellungsdatei beschädigt (") + grund +
                       QStringLiteral("), ") +
                       (ok ? QStringLiteral("beiseitegelegt als ") + ziel
                           : QStringLiteral("konnte nicht beiseitegelegt werden (") + warum +
                                 QStringLiteral("): ") + pfad_));
        // The damaged file is still in its place, so saving is blocked to preserve it.
        if (!ok) nurLesen_ = QStringLiteral("beiseitelegen: ") + warum;
    }

    // Hands a snapshot to the writer thread; the maps are shared, not copied, until the
    // next change here detaches them.
    void sichere() {
        // In both cases changes still apply in memory for this run.
        if (pfad_.isEmpty() || nurLesen_) return;
        // The function owns its snapshot and does not touch this Backend, so it can encode without
        // sperre_ and even after the Backend is gone.
        SpeicherSchreiber::instanz().reiche(pfad_, [werte = werte_, fremd = fremd_, roh = roh_] {
            // Undecoded entries go in first and unchanged, then the decoded values are added in
            // their typed form. Raw values are appended as text at the end.
            QJsonObject o = fremd;
            for (auto it = werte.begin(); it != werte.end(); ++it)
                o.insert(it.key(), kodiere(it.value()));
            return mitRohwerten(o, roh);
        });
    }

    // Above these sizes a file is taken apart before it is parsed, and a value kept as text.
    static constexpr qsizetype grosseDatei = qsizetype(8) << 20;
    // Applies only in a file above grosseDatei: a 5 MiB text in a 6 MiB file is decoded at load,
    // in a 9 MiB file it stays text. Both limits are exclusive, so a value of exactly 4 MiB is
    // parsed.
    static constexpr qsizetype grosserWert = qsizetype(4) << 20;

    // Guards the three maps. pfad_ and nurLesen_ do not change after construction and are read
    // without it.
    std::mutex sperre_;
    QString pfad_;
    QVariantMap werte_;
    // Members that dekodiere refused, as their original JSON.
    QJsonObject fremd_;
    QMap<QString, RohWert> roh_;
    std::optional<QString> nurLesen_;
};

// Returns a new handle on the one Backend for this path. Sharing it matters: two Backends would
// each save their own full snapshot and overwrite each other's changes. The map holds weak
// pointers, so a Backend goes away with its last Speicher.
std::shared_ptr<Speicher> Speicher::oeffne(const QString& suite) {
    static std::mutex sperre;
    static std::map<QString, std::weak_ptr<Backend>> offen;
    const QString pfad =
        Pfade::konfiguration() + QLatin1Char('/') + suite + QStringLiteral(".json");
    // Held during loading too, so two threads opening the same suite cannot both create a Backend.
    std::lock_guard lock(sperre);
    auto& eintrag = offen[pfad];
    auto backend = eintrag.lock();
    if (!backend) {
        // A suite opened before and let go may still have its last change queued.
        SpeicherSchreiber::instanz().warteAuf(pfad);
        backend = std::make_shared<Backend>(pfad);
        eintrag = backend;
    }
    return std::make_shared<Speicher>(backend);
}

std::shared_ptr<Speicher> Speicher::standard() {
    return oeffne(QStringLiteral("vokami"));
}

// Each call gets its own Backend, so these stores do not see each other's values.
std::shared_ptr<Speicher> Speicher::imSpeicher() {
    return std::make_shared<Speicher>(std::make_shared<Backend>(QString()));
}

Speicher::Speicher(std::shared_ptr<Backend> backend)
    : backend_(std::move(backend)) {}

QVariant Speicher::objekt(const QString& schluessel) const {
    return backend_->lies(schluessel);
}

bool Speicher::enthaelt(const QString& schluessel) const {
    return backend_->enthaelt(schluessel);
}

std::optional<qsizetype> Speicher::datengroesse(const QString& schluessel) const {
    return backend_->datengroesse(schluessel);
}

QStringList Speicher::schluessel() const {
    return backend_->schluessel();
}

// The Objekt readers return a value only if the stored type fits, so callers can tell "not set"
// from false or 0. The Wert readers further down convert and fall back to a default.
std::optional<bool> Speicher::boolObjekt(const QString& schluessel) const {
    const QVariant v = objekt(schluessel);
    if (v.typeId() != QMetaType::Bool) return std::nullopt;
    return v.toBool();
}

std::optional<qint64> Speicher::ganzzahlObjekt(const QString& schluessel) const {
    const QVariant v = objekt(schluessel);
    if (v.typeId() != QMetaType::LongLong) return std::nullopt;
    return v.toLongLong();
}

std::optional<double> Speicher::kommazahlObjekt(const QString& schluessel) const {
    const QVariant v = objekt(schluessel);
    // A whole number is accepted as well, since 2 is a valid value for a decimal setting.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong) return v.toDouble();
    return std::nullopt;
}

std::optional<QString> Speicher::textObjekt(const QString& schluessel) const {
    const QVariant v = objekt(schluessel);
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

// Converts leniently: a number is true unless it is 0, and text only when it is "true", "yes" or
// "1" after trimming and ignoring case. Everything else, a missing key included, is false.
bool Speicher::boolWert(const QString& schluessel) const {
    const QVariant v = objekt(schluessel);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::LongLong:
        return v.toLongLong() != 0;
    case QMetaType::Double:
        return v.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed().toLower();
        return s == u"true" || s == u"yes" || s == u"1";
    }
    default:
        return false;
    }
}

qint64 Speicher::ganzzahlWert(const QString& schluessel) const {
    const QVariant v = objekt(schluessel);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double:
        // The cast cuts off the fraction: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<qint64>(v.toDouble());
    case QMetaType::QString:
        // Text that is not a whole number gives 0, so the text "1.5" gives 0 while the number 1.5
        // gives 1.
        return v.toString().trimmed().toLongLong();
    default:
        return 0;
    }
}

double Speicher::kommazahlWert(const QString& schluessel) const {
    const QVariant v = objekt(schluessel);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QString:
        return v.toString().trimmed().toDouble();
    default:
        return 0.0;
    }
}

// Numbers are turned into text, but a bool is not and gives nullopt.
std::optional<QString> Speicher::text(const QString& schluessel) const {
    const QVariant v = objekt(schluessel);
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        // Uses six significant digits by default: 3.14159265 becomes "3.14159".
        return QString::number(v.toDouble());
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> Speicher::daten(const QString& schluessel) const {
    const QVariant v = objekt(schluessel);
    if (v.typeId() != QMetaType::QByteArray) return std::nullopt;
    return v.toByteArray();
}

// One element that is not text refuses the whole list, so no entry goes missing unnoticed. A
// stored empty list comes back as an empty list, not as nullopt.
std::optional<QStringList> Speicher::textListe(const QString& schluessel) const {
    const QVariant v = objekt(schluessel);
    if (v.typeId() != QMetaType::QVariantList) return std::nullopt;
    QStringList ergebnis;
    for (const auto& element : v.toList()) {
        if (element.typeId() != QMetaType::QString) return std::nullopt;
        ergebnis.append(element.toString());
    }
    return ergebnis;
}

std::optional<QMap<QString, QString>> Speicher::textMap(const QString& schluessel) const {
    const QVariant v = objekt(schluessel);
    if (v.typeId() != QMetaType::QVariantMap) return std::nullopt;
    QMap<QString, QString> ergebnis;
    const QVariantMap karte = v.toMap();
    for (auto it = karte.begin(); it != karte.end(); ++it) {
        // As in textListe, one value of another type refuses the whole map.
        if (it.value().typeId() != QMetaType::QString) return std::nullopt;
        ergebnis.insert(it.key(), it.value().toString());
    }
    return ergebnis;
}

void Speicher::setze(const QString& schluessel, const QVariant& wert) {
    setzeAlle({{schluessel, wert}});
}

// Stores several values as one change. An invalid QVariant removes its key. A value of an
// unsupported type is logged and skipped: the key keeps its old value and the rest of the batch is
// still stored.
void Speicher::setzeAlle(const QVariantMap& werte) {
    std::vector<std::pair<QString, std::optional<QVariant>>> aenderungen;
    for (auto it = werte.begin(); it != werte.end(); ++it) {
        if (!it.value().isValid()) {
            aenderungen.emplace_back(it.key(), std::nullopt);
            continue;
        }
        auto n = normalisiere(it.value());
        if (!n) {
            log().schreibe(QStringLiteral("FEHLER: Wert für \"") + it.key() +
                           QStringLiteral("\" hat einen nicht speicherbaren Typ: ") +
                           QString::fromLatin1(it.value().typeName()));
            continue;
        }
        aenderungen.emplace_back(it.key(), std::move(n));
    }
    backend_->schreibeAlle(aenderungen);
}

void Speicher::setzeBool(const QString& schluessel, bool wert) {
    setze(schluessel, QVariant(wert));
}
void Speicher::setzeGanzzahl(const QString& schluessel, qint64 wert) {
    setze(schluessel, QVariant(wert));
}
void Speicher::setzeKommazahl(const QString& schluessel, double wert) {
    setze(schluessel, QVariant(wert));
}
// Empty text still makes a valid QVariant, so it is stored as "" and does not remove the key.
void Speicher::setzeText(const QString& schluessel, const QString& wert) {
    setze(schluessel, QVariant(wert));
}
void Speicher::setzeDaten(const QString& schluessel, const QByteArray& wert) {
    setze(schluessel, QVariant(wert));
}
void Speicher::setzeTextListe(const QString& schluessel, const QStringList& wert) {
    setze(schluessel, QVariant(wert));
}
void Speicher::setzeTextMap(const QString& schluessel, const QMap<QString, QString>& wert) {
    // normalisiere knows no QMap<QString, QString>, so the entries are copied into a QVariantMap
    // first.
    QVariantMap karte;
    for (auto it = wert.begin(); it != wert.end(); ++it)
        karte.insert(it.key(), it.value());
    setze(schluessel, QVariant(karte));
}

void Speicher::entferne(const QString& schluessel) {
    backend_->schreibe(schluessel, std::nullopt);
}

QString Speicher::dateipfad() const {
    return backend_->pfad();
}

// The reason found while loading comes before the writer's own error, because in a read-only run
// nothing reaches the writer. A memory-only store has no file and so no error.
std::optional<QString> Speicher::schreibfehler() const {
    if (backend_->pfad().isEmpty()) return std::nullopt;
    if (backend_->nurLesen()) return backend_->nurLesen();
    return SpeicherSchreiber::instanz().fehler(backend_->pfad());
}

// The writer is shared and no path is passed, so this call is not limited to one suite.
bool Speicher::sichereZumEnde(int ms) {
    return SpeicherSchreiber::instanz().schliesseAb(ms);
}

bool Speicher::warteAufSchreiber(int ms) {
    return SpeicherSchreiber::instanz().warte(ms);
}
