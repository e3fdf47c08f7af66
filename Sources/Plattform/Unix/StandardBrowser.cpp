/*
 * Asks xdg-mime which desktop id handles https and looks up that entry's display name. name is a
 * coroutine that awaits the process instead of blocking its thread, then passes the id to
 * nameAusEintrag with the folders from datenOrdner. A failed start, a time-out or a bad exit gives
 * an empty string.
 */
#include "Plattform/Unix/StandardBrowser.h"

#include <QCoro/QCoroProcess>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace StandardBrowser {

QStringList datenOrdner() {
    QStringList ordner;
    const QString heim = qEnvironmentVariable("XDG_DATA_HOME");
    ordner.append(heim.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : heim);
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    ordner.append(dirs.split(u':', Qt::SkipEmptyParts));
    return ordner;
}

QString nameAusEintrag(const QString& id, const QStringList& datenOrdner) {
    // A desktop id names a file, never a path.
    static const QRegularExpression gueltig(QStringLiteral(R"(^[A-Za-z0-9_.+-]+\.desktop$)"));
    // Empty output from xdg-mime fails here too, before a file is opened.
    if (!gueltig.match(id).hasMatch()) return {};
    for (const QString& basis : datenOrdner) {
        QFile f(basis + QStringLiteral("/applications/") + id);
        if (!f.open(QIODevice::ReadOnly)) continue;
        bool imEintrag = false;
        for (const QByteArray& roh : f.readAll().split('\n')) {
            const QString zeile = QString::fromUtf8(roh).trimmed();
            if (zeile.startsWith(u'[')) {
                // Other groups, such as [Desktop Action new-window], carry a Name of their own
                // that must not be taken.
                imEintrag = zeile == QStringLiteral("[Desktop Entry]");
                continue;
            }
            // Translated keys such as Name[de]= do not match. An entry without a match lets the
            // search go on in the next folder.
            if (imEintrag && zeile.startsWith(QStringLiteral("Name=")))
                return zeile.mid(5).trimmed();
        }
    }
    return {};
}

QCoro::Task<QString> name() {
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                         QStringLiteral("x-scheme-handler/https")});
    const bool gestartet = co_await qCoro(p).waitForStarted(2000);
    if (!gestartet) co_return QString();
    const bool beendet = co_await qCoro(p).waitForFinished(3000);
    if (!beendet) {
        // Unlike the awaits above, the wait after the kill blocks the thread, for half a second at
        // most.
        p.kill();
        p.waitForFinished(500);
        co_return QString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) co_return QString();
    const QString id = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    co_return nameAusEintrag(id, datenOrdner());
}

} // namespace StandardBrowser
