#include "Vokami/Agent/Dateipfade.h"

#include "Plattform/Unix/Kernpfad.h"
#include "VokamiCore/Grundlagen/Pfade.h"

#include <QDir>

namespace Dateipfade {
namespace {

bool unter(const QString& pfad, const QString& ordner) {
    if (ordner.isEmpty()) return false;
    if (ordner == QLatin1String("/")) return true;
    return pfad == ordner || pfad.startsWith(ordner + u'/');
}

QString xdg(const char* variable, const QString& ersatz) {
    const QString wert = qEnvironmentVariable(variable);
    if (!wert.isEmpty() && QDir::isAbsolutePath(wert)) return wert;
    return heim() + ersatz;
}

// Both forms: a place that is itself a link is changed by moving the link, and what lies
// behind it by any path that leads there.
QStringList formen(const QStringList& orte) {
    QStringList f;
    for (const QString& ort : orte)
        for (const QString& form : {kanonisch(ort), eintrag(ort)})
            if (!f.contains(form)) f << form;
    return f;
}

QString erster(const QString& pfad, const QStringList& orte) {
    for (const QString& ort : orte)
        if (unter(pfad, ort)) return ort;
    return {};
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
    return Kernpfad::text(pfad, true);
}

QString eintrag(const QString& pfad) {
    return Kernpfad::text(pfad, false);
}

bool imHeim(const QString& kanonischerPfad) {
    return unter(kanonischerPfad, kanonisch(heim()));
}

QStringList geschuetzteOrte() {
    const QString h = heim();
    const QString daten = xdg("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    return formen({
        h + QStringLiteral("/.ssh"),
        h + QStringLiteral("/.gnupg"),
        h + QStringLiteral("/.password-store"),
        h + QStringLiteral("/.local/share/keyrings"),
        daten + QStringLiteral("/keyrings"),
        Pfade::konfiguration(),
        Pfade::zustand(),
        daten + QStringLiteral("/vokami"),
        xdg("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/autostart"),
    });
}

QStringList startOrte() {
    const QString h = heim();
    const QString daten = xdg("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    const QString konfig = xdg("XDG_CONFIG_HOME", QStringLiteral("/.config"));
    QStringList orte;
    for (const char* datei : {".profile", ".bashrc", ".bash_profile", ".zshrc", ".zprofile",
                              ".xsessionrc", ".xprofile", ".xinitrc"})
        orte << h + u'/' + QLatin1String(datei);
    // Where the desktop looks when the variables are set, and where it looks without them.
    for (const QString& k : {konfig, h + QStringLiteral("/.config")})
        orte << k + QStringLiteral("/autostart") << k + QStringLiteral("/systemd/user")
             << k + QStringLiteral("/environment.d");
    for (const QString& d : {daten, h + QStringLiteral("/.local/share")})
        orte << d + QStringLiteral("/applications");
    orte << h + QStringLiteral("/.local/bin");
    return formen(orte);
}

QString leseSperre(const QString& aufgeloesterPfad) {
    return erster(aufgeloesterPfad, geschuetzteOrte());
}

QString aenderSperre(const QString& aufgeloesterPfad) {
    const QString ort = leseSperre(aufgeloesterPfad);
    return ort.isEmpty() ? erster(aufgeloesterPfad, startOrte()) : ort;
}

QString beruehrt(const QString& eintragPfad, bool verweis) {
    if (const QString ort = aenderSperre(eintragPfad); !ort.isEmpty()) return ort;
    // Moving a link moves only the link.
    if (verweis) return {};
    for (const QStringList& orte : {geschuetzteOrte(), startOrte()})
        for (const QString& ort : orte)
            if (unter(ort, eintragPfad)) return ort;
    return {};
}

} // namespace Dateipfade
