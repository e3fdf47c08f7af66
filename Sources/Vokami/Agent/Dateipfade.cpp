#include "Vokami/Agent/Dateipfade.h"

#include "Plattform/Unix/Kernpfad.h"
#include "VokamiCore/Grundlagen/Pfade.h"

#include <QDir>

#include <algorithm>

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

// $XDG_CONFIG_HOME and ~/.config.
QStringList konfigOrdner() {
    QStringList k{xdg("XDG_CONFIG_HOME", QStringLiteral("/.config")),
                  heim() + QStringLiteral("/.config")};
    k.removeDuplicates();
    return k;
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

QStringList schutzOrte() {
    const QString h = heim();
    const QString daten = xdg("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    QStringList orte{
        h + QStringLiteral("/.ssh"),
        h + QStringLiteral("/.gnupg"),
        h + QStringLiteral("/.password-store"),
        h + QStringLiteral("/.local/share/keyrings"),
        daten + QStringLiteral("/keyrings"),
        Pfade::konfiguration(),
        Pfade::zustand(),
        daten + QStringLiteral("/vokami"),
        // Tokens and passwords of the usual command-line tools.
        h + QStringLiteral("/.aws"),
        h + QStringLiteral("/.azure"),
        h + QStringLiteral("/.netrc"),
        h + QStringLiteral("/.git-credentials"),
        h + QStringLiteral("/.docker"),
        h + QStringLiteral("/.kube"),
        h + QStringLiteral("/.pypirc"),
        h + QStringLiteral("/.npmrc"),
        h + QStringLiteral("/.cargo/credentials*"),
        // Browser and mail profiles: saved passwords, cookies, session tokens.
        h + QStringLiteral("/.mozilla"),
        h + QStringLiteral("/.thunderbird"),
        h + QStringLiteral("/snap/firefox/common/.mozilla"),
        h + QStringLiteral("/snap/thunderbird/common/.thunderbird"),
        h + QStringLiteral("/snap/chromium/common/chromium"),
    };
    for (const QString& k : konfigOrdner())
        for (const char* o : {"/autostart", "/gh", "/gcloud", "/chromium", "/google-chrome",
                              "/google-chrome-beta", "/google-chrome-unstable"})
            orte << k + QLatin1String(o);
    orte.removeDuplicates();
    return orte;
}

QStringList hakenOrte() {
    const QString h = heim();
    const QString daten = xdg("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    QStringList orte;
    // Where the desktop looks when the variables are set, and where it looks without them.
    // The folders that hold a hook count as well: moving one in would bring the hook.
    for (const QString& k : konfigOrdner())
        for (const char* o :
             {"/autostart", "/environment.d", "/systemd/user", "/systemd", "/fish",
              "/openbox/autostart*", "/openbox", "/plasma-workspace/env", "/plasma-workspace"})
            orte << k + QLatin1String(o);
    for (const QString& d : {daten, h + QStringLiteral("/.local/share")})
        orte << d + QStringLiteral("/applications");
    orte << h + QStringLiteral("/.local/bin");
    orte.removeDuplicates();
    return orte;
}

bool startName(const QString& name) {
    static const QStringList namen{QStringLiteral(".profile"),   QStringLiteral(".login"),
                                   QStringLiteral(".logout"),    QStringLiteral(".zlogin"),
                                   QStringLiteral(".zlogout"),   QStringLiteral(".zprofile"),
                                   QStringLiteral(".xinitrc"),   QStringLiteral(".xprofile"),
                                   QStringLiteral(".xserverrc"), QStringLiteral(".xinputrc"),
                                   QStringLiteral(".gnomerc"),   QStringLiteral(".pam_environment"),
                                   QStringLiteral(".cshrc"),     QStringLiteral(".tcshrc"),
                                   QStringLiteral(".kshrc"),     QStringLiteral(".mkshrc")};
    static const QStringList anfaenge{QStringLiteral(".bash"), QStringLiteral(".zsh"),
                                      QStringLiteral(".xsession"), QStringLiteral(".Xsession")};
    if (namen.contains(name)) return true;
    return std::any_of(anfaenge.begin(), anfaenge.end(),
                       [&](const QString& a) { return name.startsWith(a); });
}

} // namespace Dateipfade
