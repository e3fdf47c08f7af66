#include "Vokami/Agent/Dateipfade.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace Dateipfade {
namespace {

bool unter(const QString& pfad, const QString& ordner) {
    if (ordner.isEmpty()) return false;
    if (ordner == QLatin1String("/")) return true;
    return pfad == ordner || pfad.startsWith(ordner + u'/');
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
    const QString h = heim();
    if (h == QLatin1String("/")) return pfad;
    if (pfad == h) return QStringLiteral("~");
    if (pfad.startsWith(h + u'/')) return u'~' + pfad.mid(h.size());
    return pfad;
}

QString kanonisch(const QString& pfad) {
    QString rest;
    QString stelle = QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
    while (true) {
        const QString echt = QFileInfo(stelle).canonicalFilePath();
        if (!echt.isEmpty()) {
            if (rest.isEmpty()) return echt;
            return QDir::cleanPath(echt + u'/' + rest);
        }
        const qsizetype schnitt = stelle.lastIndexOf(u'/');
        if (schnitt <= 0) return QDir::cleanPath(stelle + u'/' + rest);
        rest = rest.isEmpty() ? stelle.mid(schnitt + 1) : stelle.mid(schnitt + 1) + u'/' + rest;
        stelle = stelle.left(schnitt);
    }
}

bool imHeim(const QString& kanonischerPfad) {
    return unter(kanonischerPfad, kanonisch(heim()));
}

bool geschuetzt(const QString& kanonischerPfad) {
    const QString h = heim();
    const QString daten = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString konfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList orte{
        h + QStringLiteral("/.ssh"),
        h + QStringLiteral("/.gnupg"),
        h + QStringLiteral("/.password-store"),
        h + QStringLiteral("/.local/share/keyrings"),
    };
    if (!daten.isEmpty()) orte << daten + QStringLiteral("/keyrings");
    if (!konfig.isEmpty()) orte << konfig + QStringLiteral("/vokami");
    for (const QString& ort : orte)
        if (unter(kanonischerPfad, kanonisch(ort))) return true;
    return false;
}

} // namespace Dateipfade
