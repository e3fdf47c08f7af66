/*
 * Turns a plan of mounts into a bwrap command line and tries such command lines out. argumente
 * lays the entries of orte, in list order, over a base that binds the whole root. Both checks end
 * in the member pruefe, which runs the program true inside the plan through Programmlauf and
 * returns nothing on success; the static one first builds a small sample plan.
 */
#include "Plattform/Unix/Sandkasten.h"

#include "Plattform/Unix/Programmlauf.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Everything as it is; /dev afresh, since the binds below make their mounts device-less.
QStringList grundlage() {
    // The root bind comes before the places of a plan because bwrap mounts in argument order:
    // bound later, it would cover them.
    return {QStringLiteral("--die-with-parent"),
            QStringLiteral("--bind"),
            QStringLiteral("/"),
            QStringLiteral("/"),
            QStringLiteral("--dev"),
            QStringLiteral("/dev")};
}

} // namespace

QStringList Sandkasten::argumente(const QStringList& befehl) const {
    QStringList a = grundlage();
    for (const Ort& o : orte) {
        switch (o.art) {
        case Art::verankert:
            a << QStringLiteral("--bind") << o.pfad << o.pfad;
            break;
        case Art::leererOrdner:
            // --perms applies only to the mount that follows it, and the remount needs the tmpfs
            // in place. For /tmp this gives --perms 0500 --tmpfs /tmp --remount-ro /tmp.
            a << QStringLiteral("--perms") << QStringLiteral("0500") << QStringLiteral("--tmpfs")
              << o.pfad << QStringLiteral("--remount-ro") << o.pfad;
            break;
        case Art::leereDatei:
            // The binding is device-less: the null device behind it opens for nobody.
            a << QStringLiteral("--ro-bind") << QStringLiteral("/dev/null") << o.pfad;
            break;
        case Art::nurLesend:
            a << QStringLiteral("--ro-bind") << o.pfad << o.pfad;
            break;
        }
    }
    a << QStringLiteral("--") << befehl;
    return a;
}

QString Sandkasten::standardProgramm() {
    const QString gefunden = QStandardPaths::findExecutable(QStringLiteral("bwrap"));
    return gefunden.isEmpty() ? QStringLiteral("bwrap") : gefunden;
}

std::optional<Sandkasten::Mangel> Sandkasten::pruefe(const QString& programm) {
    // The kinds of mount the real sandboxes use, over places every system has.
    const Sandkasten probe{programm,
                           {{Art::verankert, QStringLiteral("/etc"), {}},
                            {Art::leererOrdner, QStringLiteral("/tmp"), {}},
                            {Art::nurLesend, QStringLiteral("/etc"), {}}}};
    return probe.pruefe();
}

std::optional<Sandkasten::Mangel> Sandkasten::pruefe() const {
    const QFileInfo info(programm);
    // The bare "bwrap" that standardProgramm returns when it finds nothing is not absolute, so it
    // is reported as not there and no start is tried.
    if (!info.isAbsolute() || !info.isExecutable()) return Mangel{true, {}};
    QString wahr = QStandardPaths::findExecutable(QStringLiteral("true"));
    if (wahr.isEmpty()) wahr = QStringLiteral("/bin/true");
    const Programmergebnis e = Programmlauf::fuehreAus(programm, argumente({wahr}), 10000);
    if (e.erfolgreich()) return std::nullopt;
    if (!e.gestartet) return Mangel{false, e.startfehler};
    QString ausgabe = QString::fromLocal8Bit(e.ausgabe).trimmed();
    // A run that failed silently still gets a text, for example "exit status 1".
    if (ausgabe.isEmpty())
        ausgabe = e.zeitueberschritten ? QStringLiteral("timeout")
                                       : QStringLiteral("exit status %1").arg(e.status);
    return Mangel{false, ausgabe.left(500)};
}
