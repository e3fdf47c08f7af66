/*
 * Runs one xclip process per call to set or read the clipboard, and judges success by its exit.
 * Both directions wait in warteAufEnde, which keeps Qt's event loop turning.
 */
#include "Hilfen/Xclip.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

namespace Xclip {
namespace {
// xclip may be asking this very process for the clipboard: keep serving while waiting.
bool warteAufEnde(QProcess& p) {
    QDeadlineTimer frist(10000);
    while (!p.waitForFinished(5)) {
        // waitForFinished also returns false for a process that has already ended, so the state
        // decides.
        if (p.state() == QProcess::NotRunning) break;
        if (frist.hasExpired()) return false;
        QCoreApplication::processEvents();
    }
    return p.exitStatus() == QProcess::NormalExit;
}
} // namespace

bool setze(const QByteArray& daten, const QString& ziel) {
    QProcess p;
    // xclip stays in the background to serve the selection; the null device keeps it from holding
    // pipes to this process.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start("xclip", {"-selection", "clipboard", "-t", ziel, "-i"});
    if (!p.waitForStarted(5000)) return false;
    p.write(daten);
    // xclip reads its input up to end of file, which this signals.
    p.closeWriteChannel();
    return warteAufEnde(p) && p.exitCode() == 0;
}

QByteArray lies(const QString& ziel, bool* ok) {
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start("xclip", {"-selection", "clipboard", "-t", ziel, "-o"});
    const bool fertig = warteAufEnde(p);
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
