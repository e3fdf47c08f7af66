/*
 * Builds xdotool command lines and runs each in a process of its own. Clicks and moves share
 * bewegung for the pointer path, and the input functions end in fuehreAus. ausgabe runs the same
 * way but hands back the printed text.
 */
#include "Hilfen/Xdotool.h"

#include "Hilfen/Warten.h"

#include <QProcess>
#include <QWidget>

namespace Xdotool {

bool fuehreAus(const QStringList& argumente) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumente);
    if (!p.waitForStarted(5000)) return false;
    // Waits on the state through warteBis; after a minute the process is killed and the call
    // counts as failed.
    if (!warteBis([&] { return p.state() == QProcess::NotRunning; }, 60000)) {
        p.kill();
        p.waitForFinished(2000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::optional<QString> ausgabe(const QStringList& argumente) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumente);
    if (!p.waitForStarted(5000)) return std::nullopt;
    if (!warteBis([&] { return p.state() == QProcess::NotRunning; }, 60000)) {
        p.kill();
        p.waitForFinished(2000);
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool klicke(QPoint global) {
    return klicke(global, 1);
}

namespace {
// "mousemove --sync" waits until the pointer left where it was, for ever when it already
// is at the goal: one step aside first makes every synced move a real one.
QStringList bewegung(QPoint global) {
    // For the goal (100, 50) this gives "mousemove 101 50 mousemove --sync 100 50".
    return {QStringLiteral("mousemove"), QString::number(global.x() + 1),
            QString::number(global.y()), QStringLiteral("mousemove"),
            QStringLiteral("--sync"),    QString::number(global.x()),
            QString::number(global.y())};
}
} // namespace

bool klicke(QPoint global, int knopf, int anzahl) {
    // xdotool chains commands within one call, so the click follows once the synced move is done.
    return fuehreAus(bewegung(global) +
                     QStringList{QStringLiteral("click"), QStringLiteral("--repeat"),
                                 QString::number(anzahl), QString::number(knopf)});
}

bool bewege(QPoint global) {
    return fuehreAus(bewegung(global));
}

bool tippe(const QString& text) {
    // The "--" ends the options, so a text such as "-5" is typed and not parsed.
    return fuehreAus({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                      QStringLiteral("--"), text});
}

bool taste(const QStringList& namen) {
    return fuehreAus(QStringList{QStringLiteral("key"), QStringLiteral("--")} + namen);
}

bool klicke(const QWidget* widget) {
    return klicke(widget->mapToGlobal(widget->rect().center()));
}

} // namespace Xdotool
