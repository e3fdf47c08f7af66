#include "Hilfen/Xdotool.h"

#include "Hilfen/Warten.h"

#include <QProcess>
#include <QWidget>

namespace Xdotool {

bool fuehreAus(const QStringList& argumente) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumente);
    if (!p.waitForStarted(5000)) return false;
    // Still running is no success (mousemove --sync waits for ever when the pointer is
    // already there).
    if (!warteBis([&] { return p.state() == QProcess::NotRunning; }, 10000)) {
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
    if (!warteBis([&] { return p.state() == QProcess::NotRunning; }, 10000)) {
        p.kill();
        p.waitForFinished(2000);
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool klicke(QPoint global) {
    // No --sync: it waits for ever when the pointer is there already. The server takes
    // the move before the click either way (one connection, in order).
    return fuehreAus({QStringLiteral("mousemove"), QString::number(global.x()),
                      QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
}

bool klicke(const QWidget* widget) {
    return klicke(widget->mapToGlobal(widget->rect().center()));
}

} // namespace Xdotool
