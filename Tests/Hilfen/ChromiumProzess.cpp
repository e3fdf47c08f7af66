/*
 * Writes the HTML into a temporary folder and starts chromium on that file, with its profile in
 * the same folder. The destructor body ends the process before the members are destroyed, because
 * ordner_ deletes the folder the browser is using.
 */
#include "Hilfen/ChromiumProzess.h"

#include <QFile>
#include <QStandardPaths>
#include <QUrl>

QString ChromiumProzess::programm() {
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

ChromiumProzess::~ChromiumProzess() {
    if (prozess_.state() == QProcess::NotRunning) return;
    // Asks politely first and kills only after 5 seconds without an exit.
    prozess_.terminate();
    if (!prozess_.waitForFinished(5000)) {
        prozess_.kill();
        prozess_.waitForFinished(5000);
    }
}

bool ChromiumProzess::zeige(const QByteArray& html, const QProcessEnvironment& umgebung) {
    const QString chromium = programm();
    if (chromium.isEmpty() || !ordner_.isValid()) return false;
    QFile seite(ordner_.filePath(QStringLiteral("seite.html")));
    if (!seite.open(QIODevice::WriteOnly) || seite.write(html) != html.size()) return false;
    // Closing flushes the page to disk before the browser opens it.
    seite.close();
    // Nobody reads the browser's output, so it is discarded instead of piling up in the QProcess
    // buffers.
    prozess_.setStandardOutputFile(QProcess::nullDevice());
    prozess_.setStandardErrorFile(QProcess::nullDevice());
    QProcessEnvironment u = umgebung;
    u.insert(QStringLiteral("ACCESSIBILITY_ENABLED"), QStringLiteral("1")); // the bridge at start
    prozess_.setProcessEnvironment(u);
    prozess_.start(chromium, {QStringLiteral("--no-sandbox"), QStringLiteral("--no-first-run"),
                              QStringLiteral("--disable-gpu"),
                              QStringLiteral("--force-renderer-accessibility"),
                              QStringLiteral("--password-store=basic"),
                              QStringLiteral("--user-data-dir=") + ordner_.filePath("profil"),
                              QUrl::fromLocalFile(seite.fileName()).toString()});
    return prozess_.waitForStarted();
}
