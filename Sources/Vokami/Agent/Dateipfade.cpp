#include "Vokami/Agent/Dateipfade.h"

#include "VokamiCore/Grundlagen/Pfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <deque>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Dateipfade {
namespace {

constexpr int verweisGrenze = 40; // the kernel's limit of links in one lookup

bool unter(const QString& pfad, const QString& ordner) {
    if (ordner.isEmpty()) return false;
    if (ordner == QLatin1String("/")) return true;
    return pfad == ordner || pfad.startsWith(ordner + u'/');
}

QString eltern(const QString& pfad) {
    const qsizetype schnitt = pfad.lastIndexOf(u'/');
    return schnitt <= 0 ? QStringLiteral("/") : pfad.left(schnitt);
}

QString verbinde(const QString& ordner, const QString& name) {
    return ordner == QLatin1String("/") ? ordner + name : ordner + u'/' + name;
}

std::optional<QString> verweisZiel(const QString& pfad) {
    QByteArray puffer(4096, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(pfad).constData(), puffer.data(),
                                 static_cast<size_t>(puffer.size()));
    if (n < 0 || n >= puffer.size()) return std::nullopt;
    return QFile::decodeName(puffer.left(n));
}

// Walks the components as path lookup does: a link's target takes the link's place in
// what is still to walk, so a ".." after it steps up from where the link led.
QString loese(const QString& pfad, bool letztenFolgen) {
    QString start = pfad.isEmpty() ? QStringLiteral(".") : pfad;
    if (!start.startsWith(u'/')) start = QDir::currentPath() + u'/' + start;
    std::deque<QString> offen;
    for (const QString& t : start.split(u'/', Qt::SkipEmptyParts))
        offen.push_back(t);
    QString stand = QStringLiteral("/");
    int verweise = 0;
    while (!offen.empty()) {
        const QString teil = offen.front();
        offen.pop_front();
        if (teil == QLatin1String(".")) continue;
        if (teil == QLatin1String("..")) {
            stand = eltern(stand);
            continue;
        }
        const QString kandidat = verbinde(stand, teil);
        struct stat st {};
        const bool folgen = !offen.empty() || letztenFolgen;
        if (folgen && ::lstat(QFile::encodeName(kandidat).constData(), &st) == 0 &&
            S_ISLNK(st.st_mode) && verweise < verweisGrenze) {
            if (const auto ziel = verweisZiel(kandidat)) {
                ++verweise;
                const QStringList teile = ziel->split(u'/', Qt::SkipEmptyParts);
                for (auto it = teile.crbegin(); it != teile.crend(); ++it)
                    offen.push_front(*it);
                if (ziel->startsWith(u'/')) stand = QStringLiteral("/");
                continue;
            }
        }
        stand = kandidat;
    }
    return stand;
}

QString xdg(const char* variable, const QString& ersatz) {
    const QString wert = qEnvironmentVariable(variable);
    if (!wert.isEmpty() && QDir::isAbsolutePath(wert)) return wert;
    return heim() + ersatz;
}

} // namespace

QString heim() {
    QString h = QDir::homePath();
    while (h.size() > 1 && h.endsWith(u'/'))
        h.chop(1);
    return h;
}

QString expandiere(const QString& pfad) {
    if (pfad == QLatin1String("~")) return heim();
    if (pfad.startsWith(QLatin1String("~/"))) return heim() + pfad.mid(1);
    return pfad;
}

QString kurz(const QString& pfad) {
    for (const QString& h : {heim(), kanonisch(heim())}) {
        if (h == QLatin1String("/")) continue;
        if (pfad == h) return QStringLiteral("~");
        if (pfad.startsWith(h + u'/')) return u'~' + pfad.mid(h.size());
    }
    return pfad;
}

QString kanonisch(const QString& pfad) {
    return loese(pfad, true);
}

QString eintrag(const QString& pfad) {
    return loese(pfad, false);
}

bool imHeim(const QString& kanonischerPfad) {
    return unter(kanonischerPfad, kanonisch(heim()));
}

QStringList geschuetzteOrte() {
    const QString h = heim();
    const QString daten = xdg("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    const QString konfig = xdg("XDG_CONFIG_HOME", QStringLiteral("/.config"));
    const QStringList orte{
        h + QStringLiteral("/.ssh"),
        h + QStringLiteral("/.gnupg"),
        h + QStringLiteral("/.password-store"),
        h + QStringLiteral("/.local/share/keyrings"),
        daten + QStringLiteral("/keyrings"),
        Pfade::konfiguration(),
        Pfade::zustand(),
        daten + QStringLiteral("/vokami"),
        konfig + QStringLiteral("/autostart"),
    };
    // Both forms: a place that is itself a link is changed by moving the link, and
    // what lies behind it by any path that leads there.
    QStringList formen;
    for (const QString& ort : orte)
        for (const QString& f : {kanonisch(ort), eintrag(ort)})
            if (!formen.contains(f)) formen << f;
    return formen;
}

bool geschuetzt(const QString& aufgeloesterPfad) {
    const QStringList orte = geschuetzteOrte();
    for (const QString& ort : orte)
        if (unter(aufgeloesterPfad, ort)) return true;
    return false;
}

bool beruehrtGeschuetztes(const QString& eintragPfad) {
    if (geschuetzt(eintragPfad)) return true;
    // Moving a link moves only the link.
    if (QFileInfo(eintragPfad).isSymLink()) return false;
    const QStringList orte = geschuetzteOrte();
    for (const QString& ort : orte)
        if (unter(ort, eintragPfad)) return true;
    return false;
}

} // namespace Dateipfade
