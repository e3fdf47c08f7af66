#include "Hilfen/Xclip.h"

#include <QProcess>

namespace Xclip {
bool setze(const QByteArray& daten, const QString& ziel) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start("xclip", {"-selection", "clipboard", "-t", ziel, "-i"});
    if (!p.waitForStarted(5000)) return false;
    p.write(daten);
    p.closeWriteChannel();
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

QByteArray lies(const QString& ziel, bool* ok) {
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start("xclip", {"-selection", "clipboard", "-t", ziel, "-o"});
    const bool fertig = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit;
    if (ok) *ok = fertig && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

QStringList ziele() {
    bool ok = false;
    const QByteArray daten = lies(QStringLiteral("TARGETS"), &ok);
    if (!ok) return {};
    return QString::fromUtf8(daten).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace Xclip
