#include "Hilfen/Xdotool.h"

#include "Hilfen/Warten.h"

#include <QProcess>
#include <QWidget>

namespace Xdotool {

bool fuehreAus(const QStringList& argumente) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumente);
    if (!p.waitForStarted(5000)) return false;
    warteBis([&] { return p.state() == QProcess::NotRunning; }, 10000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::optional<QString> ausgabe(const QStringList& argumente) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumente);
    if (!p.waitForStarted(5000)) return std::nullopt;
    warteBis([&] { return p.state() == QProcess::NotRunning; }, 10000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool klicke(QPoint global) {
    return fuehreAus({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                      QString::number(global.x()), QString::number(global.y()),
                      QStringLiteral("click"), QStringLiteral("1")});
}

bool klicke(const QWidget* widget) {
    return klicke(widget->mapToGlobal(widget->rect().center()));
}

} // namespace Xdotool
