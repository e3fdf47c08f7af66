#include "Vokami/Fenster/Autostart.h"

#include "Vokami/Fenster/DesktopEintrag.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Autostart {

QString pfad() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/com.orvane.vokami.desktop");
}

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
    if (!QDir().mkpath(QFileInfo(datei).absolutePath())) {
        grund = QStringLiteral("Ordner nicht anlegbar");
    } else {
        QSaveFile f(datei);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(DesktopEintrag::autostart(QStringLiteral("vokami"), {programm}).toUtf8()) < 0 ||
            !f.commit())
            grund = f.errorString();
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
