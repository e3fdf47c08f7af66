/*
 * Turns start at login on and off by writing or deleting one desktop file. The versions without
 * arguments fill in the running executable and the standard path, then pass on to those that do
 * the work.
 */
#include "Vokami/Fenster/Autostart.h"

#include "Vokami/Fenster/DesktopEintrag.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Autostart {

QString pfad() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/com.orvane.vokami.desktop");
}

// The file's existence is the whole test; its content is not read, so an entry for another
// executable counts as well.
bool istAktiv() {
    return QFileInfo::exists(pfad());
}

bool aktiviere() {
    return aktiviere(QCoreApplication::applicationFilePath(), pfad());
}

bool aktiviere(const QString& programm, const QString& datei) {
    if (programm.isEmpty()) {
        log().schreibe(QStringLiteral("FEHLER: Autostart: Executable-Pfad unbekannt"));
        return false;
    }
    QString grund;
    // The autostart folder may not exist yet; mkpath also succeeds when it does. An empty grund
    // means success, so both kinds of failure share the log line below.
    if (!QDir().mkpath(QFileInfo(datei).absolutePath())) {
        grund = QStringLiteral("Ordner nicht anlegbar");
    } else {
        // The mode a desktop file has under the usual umask.
        grund = SichereDatei::ersetze(
            datei, DesktopEintrag::autostart(QStringLiteral("vokami"), {programm}).toUtf8(), 0644);
    }
    if (!grund.isEmpty()) {
        log().schreibe(QStringLiteral("FEHLER: Autostart konnte nicht geschrieben werden: ") +
                       grund);
        return false;
    }
    log().schreibe(QStringLiteral("Autostart aktiviert → ") + programm);
    return true;
}

void deaktiviere() {
    deaktiviere(pfad());
}

void deaktiviere(const QString& datei) {
    QFile::remove(datei);
    log().schreibe(QStringLiteral("Autostart deaktiviert"));
}

} // namespace Autostart
