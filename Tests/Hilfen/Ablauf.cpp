/*
 * Reads the log file from a byte offset: take loggroesse() before an action and pass it to
 * neueLogzeilen() afterwards to get just the lines added between.
 */
#include "Hilfen/Ablauf.h"

#include "Hilfen/GeschriebenesLog.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QFile>

QStringList neueLogzeilen(qint64 ab) {
    QFile datei(geschriebenesLog());
    if (!datei.open(QIODevice::ReadOnly)) return {};
    datei.seek(ab);
    QStringList zeilen;
    // section() skips three space-separated fields: "a b c d e" becomes "d e".
    for (const QByteArray& z : datei.readAll().split('\n'))
        if (!z.isEmpty()) zeilen << QString::fromUtf8(z).section(u' ', 3); // drop the date
    return zeilen;
}

qint64 loggroesse() {
    return QFile(geschriebenesLog()).size();
}
