/*
 * Builds and compares the path strings that decide where the agent's file tools may go. heim() is
 * the root of most of it: the two rule lists join fixed suffixes to it, to the XDG folders and to
 * each snap home that snapHeime() finds on disk. Those lists come out unresolved and may name
 * places that do not exist, whereas imHeim() expects a path that has already been through
 * kanonisch(). Folders are worked out again at each call, so a changed variable or a new snap
 * counts from the next call on.
 */
#include "Vokami/Agent/Dateipfade.h"

#include "Plattform/Unix/Kernpfad.h"
#include "VokamiCore/Grundlagen/Pfade.h"

#include <QDir>

#include <algorithm>

namespace Dateipfade {
namespace {

// Compares text only, so both paths must be in the same form. The added slash makes whole
// components count: /home/u2 does not lie under /home/u.
bool unter(const QString& pfad, const QString& ordner) {
    // With an empty folder the prefix below would be "/", and every absolute path would match.
    if (ordner.isEmpty()) return false;
    // The root needs its own answer: "/" plus a slash is "//", which a normal path does not begin
    // with.
    if (ordner == QLatin1String("/")) return true;
    return pfad == ordner || pfad.startsWith(ordner + u'/');
}

// A relative value is ignored, as the XDG base directory rules ask. `ersatz` must begin with a
// slash, since it is joined straight to the home folder.
QString xdg(const char* variable, const QString& ersatz) {
    const QString wert = qEnvironmentVariable(variable);
    if (!wert.isEmpty() && QDir::isAbsolutePath(wert)) return wert;
    return heim() + ersatz;
}

// $XDG_CONFIG_HOME and ~/.config.
QStringList konfigOrdner() {
    // Both folders count even when the variable points elsewhere, so the rules built on this list
    // still cover ~/.config.
    QStringList k{xdg("XDG_CONFIG_HOME", QStringLiteral("/.config")),
                  heim() + QStringLiteral("/.config")};
    // With the variable unset both entries are the same text, and one remains.
    k.removeDuplicates();
    return k;
}

} // namespace

QString heim() {
    QString h = QDir::homePath();
    // Callers append "/name", so a slash left here would be doubled. The size check keeps a home
    // of "/" from becoming empty.
    while (h.size() > 1 && h.endsWith(u'/'))
        h.chop(1);
    return h;
}

QString expandiere(const QString& pfad) {
    if (pfad == QLatin1String("~")) return heim();
    // mid(1) drops only the tilde: "~/a" becomes the home folder plus "/a". A form such as
    // "~name/a" falls through unchanged.
    if (pfad.startsWith(QLatin1String("~/"))) return heim() + pfad.mid(1);
    return pfad;
}

QString kurz(const QString& pfad) {
    // The home folder is tried as named and then resolved, because callers may hold either form.
    // If /home/u is a link to /data/u, both /home/u/a and /data/u/a are shown as ~/a.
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
    // Only the home folder is resolved here; the argument is compared as it comes, so an
    // unresolved path could give the wrong answer.
    return unter(kanonischerPfad, kanonisch(heim()));
}

QStringList snapHeime() {
    const QString snap = heim() + QStringLiteral("/snap");
    QStringList heime;
    // A missing ~/snap lists nothing, which makes the result empty rather than an error.
    for (const QString& app : QDir(snap).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString ordner = snap + u'/' + app;
        QStringList staende =
            QDir(ordner).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        // `common` is shared by every revision, no home; `current` last, so that a place
        // reached both ways is named as the user usually writes it.
        staende.removeAll(QStringLiteral("common"));
        // The count returned by removeAll tells whether `current` was there, so it is put back at
        // the end only if it exists.
        if (staende.removeAll(QStringLiteral("current")) > 0) staende << QStringLiteral("current");
        for (const QString& s : staende)
            heime << ordner + u'/' + s;
    }
    return heime;
}

namespace {

// The stores of keys, tokens and passwords and the profiles of one home folder, with its
// config folders and data folder.
QStringList schluesselOrte(const QString& h, const QStringList& konfig, const QString& daten) {
    QStringList orte{
        h + QStringLiteral("/.ssh"),
        h + QStringLiteral("/.gnupg"),
        h + QStringLiteral("/.password-store"),
        h + QStringLiteral("/.local/share/keyrings"),
        daten + QStringLiteral("/keyrings"),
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
    };
    // Autostart stands here and among the hooks, so it is covered by the ban on reading as well as
    // the one on changing.
    for (const QString& k : konfig)
        for (const char* o : {"/autostart", "/gh", "/gcloud", "/chromium", "/google-chrome",
                              "/google-chrome-beta", "/google-chrome-unstable"})
            orte << k + QLatin1String(o);
    return orte;
}

// Where the desktop (or, in a snap home, the application) looks for hooks when the
// variables are set, and where it looks without them. The folders that hold a hook count
// as well: moving one in would bring the hook.
QStringList hakenIn(const QString& h, const QStringList& konfig, const QStringList& daten) {
    QStringList orte;
    for (const QString& k : konfig)
        for (const char* o :
             {"/autostart", "/environment.d", "/systemd/user", "/systemd", "/fish",
              "/openbox/autostart*", "/openbox", "/plasma-workspace/env", "/plasma-workspace"})
            orte << k + QLatin1String(o);
    for (const QString& d : daten)
        orte << d + QStringLiteral("/applications");
    orte << h + QStringLiteral("/.local/bin");
    return orte;
}

} // namespace

QStringList schutzOrte() {
    const QString h = heim();
    const QString daten = xdg("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    QStringList orte = schluesselOrte(h, konfigOrdner(), daten);
    // These profiles lie under `common`, which snapHeime() leaves out, so the loop below would not
    // reach them.
    orte << Pfade::konfiguration() << Pfade::zustand() << daten + QStringLiteral("/vokami")
         << h + QStringLiteral("/snap/firefox/common/.mozilla")
         << h + QStringLiteral("/snap/thunderbird/common/.thunderbird")
         << h + QStringLiteral("/snap/chromium/common/chromium");
    // A snap application's home is $SNAP_USER_DATA, with its config and data inside.
    for (const QString& s : snapHeime())
        orte << schluesselOrte(s, {s + QStringLiteral("/.config")},
                               s + QStringLiteral("/.local/share"));
    // Places coincide in the usual setup: with XDG_DATA_HOME unset, the keyrings folder comes up
    // twice for the home folder.
    orte.removeDuplicates();
    return orte;
}

QStringList hakenOrte() {
    const QString h = heim();
    const QString daten = xdg("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    // The default data folder is listed beside the configured one, so application entries in
    // either are covered.
    QStringList orte = hakenIn(h, konfigOrdner(), {daten, h + QStringLiteral("/.local/share")});
    for (const QString& s : snapHeime())
        orte << hakenIn(s, {s + QStringLiteral("/.config")}, {s + QStringLiteral("/.local/share")});
    orte.removeDuplicates();
    return orte;
}

// Expects a bare file name, not a path; whether the file lies directly in a home folder is for the
// caller to check.
bool startName(const QString& name) {
    static const QStringList namen{QStringLiteral(".profile"),   QStringLiteral(".login"),
                                   QStringLiteral(".logout"),    QStringLiteral(".zlogin"),
                                   QStringLiteral(".zlogout"),   QStringLiteral(".zprofile"),
                                   QStringLiteral(".xinitrc"),   QStringLiteral(".xprofile"),
                                   QStringLiteral(".xserverrc"), QStringLiteral(".xinputrc"),
                                   QStringLiteral(".gnomerc"),   QStringLiteral(".pam_environment"),
                                   QStringLiteral(".cshrc"),     QStringLiteral(".tcshrc"),
                                   QStringLiteral(".kshrc"),     QStringLiteral(".mkshrc")};
    // Beginnings catch whole families: ".bash" covers .bashrc and .bash_profile, ".zsh" covers
    // .zshrc and .zshenv. Names such as .zprofile and .zlogin do not begin with ".zsh" and so need
    // their entries above.
    static const QStringList anfaenge{QStringLiteral(".bash"), QStringLiteral(".zsh"),
                                      QStringLiteral(".xsession"), QStringLiteral(".Xsession")};
    if (namen.contains(name)) return true;
    return std::any_of(anfaenge.begin(), anfaenge.end(),
                       [&](const QString& a) { return name.startsWith(a); });
}

} // namespace Dateipfade
